// The declarations of the classes, checked at compile time: the same source builds against the
// library's classes and against those over the C functions, so a member whose type, constness or
// access differs in one form stops that build.
#include "helpers/SolverClasses.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>

namespace {

// Turns the public interface of the equation solvers into compile-time checks, with two small
// tests for what only a run can show. Is takes a type and a constant of that type, so each
// variable declared with it compiles only when the named function is accessible and fits the
// spelled-out signature; the variables are empty and nothing reads them. Type traits then cover
// inheritance, copying and construction. Last, three derived classes reach the protected fields:
// static_asserts fix the field types while compiling, and the tests at the end build one object of
// each class and compare the stored values.
template <class Member, Member> struct Is {};

// Member function types, spelled out; taking the address fails to compile on any mismatch.
using CE = CalcEquation;
using B = CalcEquationErFenFa;
using S = CalcEquationXuanQueFa;
using I = CalcEquationQuJianChaZhiFa;
using Sparse = CCalcEquGroupYueDangXiaoQuFa;
using Dense = CCalcEquGroupYueDangXiaoQuFa2;
using Pivoting = CCalcEquGroupLieZhuYuanFa;

[[maybe_unused]] Is<double (CE::*)(double), &CE::CalcFunValue> ce_f;
[[maybe_unused]] Is<int (CE::*)(double&), &CE::ClacValue> ce_solve;
[[maybe_unused]] Is<void (CE::*)(), &CE::SetError> ce_set;
[[maybe_unused]] Is<void (CE::*)(), &CE::ReSetError> ce_reset;
// The trailing const is part of the member pointer's type, so dropping it from the declaration, or
// adding it to one of the members listed without it, stops the build.
[[maybe_unused]] Is<int (CE::*)() const, &CE::NoError> ce_no_error;
[[maybe_unused]] Is<int (CE::*)(double, double, int, double&, double&), &CE::CalcYouGenQuJian>
    ce_bracket;
// A plain function pointer, with no CE::*, matches a static member only: these five are callable
// without an object.
[[maybe_unused]] Is<int (*)(double), &CE::DoubleIsZero> ce_zero;
[[maybe_unused]] Is<int (*)(double, double), &CE::DoubleIsEquality> ce_equal;
[[maybe_unused]] Is<int (*)(double), &CE::DoubleIsInt> ce_int;
[[maybe_unused]] Is<int (*)(double, double), &CE::PowIsSuc> ce_pow;
[[maybe_unused]] Is<double (*)(double, unsigned int), &CE::DoubleFormat> ce_format;
// The > after operator= closes the template argument list; => is not a token in C++, so the two
// characters are read apart.
[[maybe_unused]] Is < CE& (CE::*)(const CE&), &CE::operator=> ce_assign;

// The class in the pointer type matters: the address of a member merely inherited from CE has type
// int (CE::*)(double&), and a template argument is not converted from base to derived. So this
// also requires B to declare ClacValue itself.
[[maybe_unused]] Is<int (B::*)(double&), &B::ClacValue> b_solve;
[[maybe_unused]] Is<int (B::*)(), &B::isExistYouGenQuJian> b_exists;
[[maybe_unused]] Is < B& (B::*)(const B&), &B::operator=> b_assign;

[[maybe_unused]] Is<int (S::*)(double&), &S::ClacValue> s_solve;
[[maybe_unused]] Is<void (S::*)(double, double, int, double), &S::InitData> s_init;
[[maybe_unused]] Is < S& (S::*)(const S&), &S::operator=> s_assign;

[[maybe_unused]] Is<int (I::*)(double&), &I::ClacValue> i_solve;
[[maybe_unused]] Is<void (I::*)(double, double), &I::InitQuJian> i_interval;
[[maybe_unused]] Is<void (I::*)(double, double, int), &I::InitSearch> i_search;
[[maybe_unused]] Is<void (I::*)(int, double, double), &I::InitTolerance> i_tolerance;
[[maybe_unused]] Is<long long (I::*)() const, &I::GetFunCallNum> i_count;
[[maybe_unused]] Is<int (I::*)(double&, double&) const, &I::GetYouGenQuJian> i_bracket;
[[maybe_unused]] Is<int (I::*)(double&, double&) const, &I::GetBestValue> i_best;
[[maybe_unused]] Is < I& (I::*)(const I&), &I::operator=> i_assign;

[[maybe_unused]] Is<int (Sparse::*)(unsigned int, unsigned int, double), &Sparse::SetParam>
    sparse_set;
[[maybe_unused]] Is<int (Sparse::*)(unsigned int, unsigned int, double&), &Sparse::GetParam>
    sparse_get;
[[maybe_unused]] Is<int (Sparse::*)(unsigned int, double&), &Sparse::GetX> sparse_x;
[[maybe_unused]] Is<int (Sparse::*)(), &Sparse::CalcValue> sparse_solve;
[[maybe_unused]] Is<void (Sparse::*)(), &Sparse::ReSetParam> sparse_reset;
[[maybe_unused]] Is<void (Sparse::*)(), &Sparse::DebugOutInfo> sparse_dump;
[[maybe_unused]] Is<int (Sparse::*)(const unsigned int*, const unsigned int*, const double*,
                                    std::size_t),
                    &Sparse::SetEntries>
    sparse_entries;
[[maybe_unused]] Is<int (Sparse::*)(double*), &Sparse::GetSolution> sparse_solution;

[[maybe_unused]] Is<int (Dense::*)(unsigned int, unsigned int, double), &Dense::SetParam> dense_set;
[[maybe_unused]] Is<int (Dense::*)(unsigned int, unsigned int, double&), &Dense::GetParam>
    dense_get;
[[maybe_unused]] Is<int (Dense::*)(unsigned int, double&), &Dense::GetX> dense_x;
[[maybe_unused]] Is<int (Dense::*)(), &Dense::CalcValue> dense_solve;
[[maybe_unused]] Is<void (Dense::*)(), &Dense::ReSetParam> dense_reset;
[[maybe_unused]] Is<void (Dense::*)(), &Dense::DebugOutInfo> dense_dump;
[[maybe_unused]] Is<int (Dense::*)(const double*, std::size_t, const double*), &Dense::SetSystem>
    dense_system;
[[maybe_unused]] Is<int (Dense::*)(double*), &Dense::GetSolution> dense_solution;
// The callback is a bare function pointer without a user pointer, so a lambda that captures
// something cannot be passed.
[[maybe_unused]] Is<void (Dense::*)(void (*)(int, int)), &Dense::SetEquGroupCallFun> dense_callback;
[[maybe_unused]] Is < Dense& (Dense::*)(const Dense&), &Dense::operator=> dense_assign;
[[maybe_unused]] Is<int (Pivoting::*)(unsigned int, unsigned int, double), &Pivoting::SetParam>
    pivoting_set;
[[maybe_unused]] Is<int (Pivoting::*)(unsigned int, unsigned int, double&), &Pivoting::GetParam>
    pivoting_get;
[[maybe_unused]] Is<int (Pivoting::*)(unsigned int, double&), &Pivoting::GetX> pivoting_x;
[[maybe_unused]] Is<int (Pivoting::*)(const double*, std::size_t, const double*),
                    &Pivoting::SetSystem>
    pivoting_bulk;
[[maybe_unused]] Is<int (Pivoting::*)(double*), &Pivoting::GetSolution> pivoting_solution;
[[maybe_unused]] Is<int (Pivoting::*)(), &Pivoting::CalcValue> pivoting_solve;
[[maybe_unused]] Is<int (Pivoting::*)(), &Pivoting::ReCalcValue> pivoting_resolve;
[[maybe_unused]] Is<void (Pivoting::*)(), &Pivoting::ReSetParam> pivoting_reset;
[[maybe_unused]] Is<void (Pivoting::*)(), &Pivoting::DebugOutInfo> pivoting_dump;
[[maybe_unused]] Is<void (Pivoting::*)(void (*)(int, int)), &Pivoting::SetEquGroupCallFun>
    pivoting_callback;
[[maybe_unused]] Is<int (Pivoting::*)(unsigned int, unsigned int&), &Pivoting::GetRowOrder>
    pivoting_order;
[[maybe_unused]] Is<int (Pivoting::*)(double&), &Pivoting::GetRCond> pivoting_rcond;
[[maybe_unused]] Is<int (Pivoting::*)(double&), &Pivoting::GetPivotGrowth> pivoting_growth;
[[maybe_unused]] Is < Pivoting& (Pivoting::*)(const Pivoting&),
    &Pivoting::operator=> pivoting_assign;

[[maybe_unused]] Is<DebugOutputSink (*)(DebugOutputSink), &SetDebugOutputSink> sink;
[[maybe_unused]] Is<int (*)(int), &SetSolverThreadCount> thread_count;
[[maybe_unused]] Is<int (*)(int), &SetSolverInstructionSetCap> instruction_set_cap;
[[maybe_unused]] Is<int (*)(), &GetSolverInstructionSet> instruction_set;
// The check of SetDebugOutputSink above uses the alias on both sides and would follow a change of
// it; this one fixes what the alias stands for.
static_assert(std::is_same_v<DebugOutputSink, void (*)(const wchar_t*)>);
[[maybe_unused]] Is<void (*)(MessageSink, void*, MessageSink*, void**), &SetMessageSink>
    message_sink;
[[maybe_unused]] Is<MessageCode (*)(), &LastMessageCode> last_code;

// Abstractness, polymorphism, copies and construction.
static_assert(std::is_abstract_v<CE> && std::is_abstract_v<B> && std::is_abstract_v<S> &&
              std::is_abstract_v<I>);
static_assert(std::is_base_of_v<CE, I> && !std::is_default_constructible_v<I>);
static_assert(std::has_virtual_destructor_v<CE> && std::has_virtual_destructor_v<Sparse> &&
              std::has_virtual_destructor_v<Dense> && std::has_virtual_destructor_v<Pivoting>);
// Matching member signatures do not show that classes are related, so the inheritance is checked
// separately.
static_assert(std::is_base_of_v<CE, B> && std::is_base_of_v<CE, S>);
static_assert(!std::is_default_constructible_v<B> && !std::is_default_constructible_v<S>);
// This is why Sparse has no operator= entry above: the address of a deleted or inaccessible
// operator could not be taken.
static_assert(!std::is_copy_constructible_v<Sparse> && !std::is_copy_assignable_v<Sparse>);
static_assert(std::is_copy_constructible_v<Dense> && std::is_copy_assignable_v<Dense>);
static_assert(std::is_copy_constructible_v<Pivoting> && std::is_copy_assignable_v<Pivoting>);
// Constructible but not convertible means an explicit constructor: Pivoting p(3u) compiles,
// Pivoting p = 3u does not.
static_assert(std::is_constructible_v<Pivoting, unsigned int> &&
              !std::is_convertible_v<unsigned int, Pivoting>);
static_assert(std::is_constructible_v<Dense, unsigned int> &&
              !std::is_convertible_v<unsigned int, Dense>); // explicit
static_assert(std::is_constructible_v<Sparse, unsigned int> &&
              !std::is_convertible_v<unsigned int, Sparse>);

// The protected fields, with their types, as a derived class reaches them.
class Fields : public CalcEquationErFenFa {
public:
    // The arguments all differ, so two swapped fields of the same type would show in Holds: 1.0
    // goes to m_dStart, 2.0 to m_dStep, 3 to m_nStepNum, 4 to m_nMaxIter and 5.0 to m_dEps.
    Fields() : CalcEquationErFenFa(1.0, 2.0, 3, 4, 5.0) {}
    // Needed to make the class concrete, since an abstract one could not be created in the test;
    // Holds does not call it.
    double CalcFunValue(double x) override { return x; }
    // These asserts sit inside the class because protected names are out of reach at namespace
    // scope. decltype does not evaluate the field, so no object is needed, and a private field
    // would fail to compile.
    static_assert(std::is_same_v<decltype(m_dEps), double>);
    static_assert(std::is_same_v<decltype(m_nError), int>);
    static_assert(std::is_same_v<decltype(m_dStart), double>);
    static_assert(std::is_same_v<decltype(m_dStep), double>);
    static_assert(std::is_same_v<decltype(m_nStepNum), int>);
    static_assert(std::is_same_v<decltype(m_nMaxIter), int>);
    bool Holds() const {
        // Exact comparison of doubles works here because small whole numbers are represented
        // exactly and should arrive unchanged. m_nError has no argument and must start at 0.
        return m_dEps == 5.0 && m_nError == 0 && m_dStart == 1.0 && m_dStep == 2.0 &&
               m_nStepNum == 3 && m_nMaxIter == 4;
    }
};

class SecantFields : public CalcEquationXuanQueFa {
public:
    // 1.0 and 2.0 go to m_dX0 and m_dX1, 3 to m_nMaxIter and 4.0 to m_dXEps.
    SecantFields() : CalcEquationXuanQueFa(1.0, 2.0, 3, 4.0) {}
    double CalcFunValue(double x) override { return x; }
    static_assert(std::is_same_v<decltype(m_dX0), double>);
    static_assert(std::is_same_v<decltype(m_dX1), double>);
    static_assert(std::is_same_v<decltype(m_dXEps), double>);
    static_assert(std::is_same_v<decltype(m_nMaxIter), int>);
    bool Holds() const {
        // No argument sets m_dEps, so this fixes its default: it must equal the double nearest
        // 1e-9, bit for bit.
        return m_dEps == 1e-9 && m_dX0 == 1.0 && m_dX1 == 2.0 && m_nMaxIter == 3 && m_dXEps == 4.0;
    }
};

class BracketedFields : public CalcEquationQuJianChaZhiFa {
public:
    // The two tolerances come last and are easily confused: 5.0 goes to m_dXEps, 6.0 to m_dEps.
    BracketedFields() : CalcEquationQuJianChaZhiFa(1.0, 2.0, 3, 4, 5.0, 6.0) {}
    double CalcFunValue(double x) override { return x; }
    static_assert(std::is_same_v<decltype(m_nSearch), int>);
    static_assert(std::is_same_v<decltype(m_dA), double>);
    static_assert(std::is_same_v<decltype(m_dB), double>);
    static_assert(std::is_same_v<decltype(m_dStart), double>);
    static_assert(std::is_same_v<decltype(m_dStep), double>);
    static_assert(std::is_same_v<decltype(m_nStepNum), int>);
    static_assert(std::is_same_v<decltype(m_nMaxEval), int>);
    static_assert(std::is_same_v<decltype(m_dXEps), double>);
    // long and long long are distinct types even where both have 64 bits, so long would fail here.
    static_assert(std::is_same_v<decltype(m_nFunCallNum), long long>);
    static_assert(std::is_same_v<decltype(m_dBestX), double>);
    bool Holds() const {
        // This constructor must leave m_nSearch at 1 and the call count at 0. m_dA, m_dB and
        // m_dBestX have only their types checked.
        return m_nSearch == 1 && m_dStart == 1.0 && m_dStep == 2.0 && m_nStepNum == 3 &&
               m_nMaxEval == 4 && m_dXEps == 5.0 && m_dEps == 6.0 && m_nFunCallNum == 0;
    }
};

// Both forms reach the version macros, and the library loaded is the one the headers describe.
TEST(Declarations, VersionOfTheHeadersAndOfTheLibrary) {
    EXPECT_EQ(qe_version_number(), QUENMAR_VERSION);
    // Compares characters; EXPECT_EQ would compare the addresses of two separate strings.
    EXPECT_STREQ(qe_version_string(), QUENMAR_VERSION_STRING);
}

TEST(Declarations, ConstructorsStoreTheProtectedFields) {
    // Holds joins its comparisons into one bool, so a failure names the class but not the field.
    EXPECT_TRUE(Fields().Holds());
    EXPECT_TRUE(SecantFields().Holds());
    EXPECT_TRUE(BracketedFields().Holds());
}

} // namespace
