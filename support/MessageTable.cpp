// The library's messages: code, legacy text, English text, what each means and what to do.
#include "support/MessageTable.h"
#include "support/Utf8.h"

#include <array>
#include <string>

namespace quenmar::platform {

namespace {

// The advice shared by four rows: the zero diagonals found before the solve, sparse and dense, the
// "not solved" message that follows them, and the sparse zero pivot.
// QE_MESSAGE_DENSE_PIVOT_REPLACED spells out a similar sentence in its own action, so a change of
// wording here has to be repeated there. The row for QE_MESSAGE_PIVOTING_ZERO_PIVOT must not use
// this text, since its solver does exchange rows.
constexpr const char* kReorder =
    "The solvers never exchange rows: reorder the equations (or the unknowns) so that no "
    "diagonal entry is zero or tiny, or check the system for dependent equations.";

// The legacy texts are character for character what the solvers have always written; the
// English ones are this library's own and may be worded better, never given another meaning.
const MessageEntry kEntries[] = {
    {QE_MESSAGE_BISECTION_NO_BRACKET, "QE_MESSAGE_BISECTION_NO_BRACKET", QE_MESSAGE_KIND_FAILURE,
     L"方程没有找到有根区间", "no interval holding a root was found",
     "CalcEquationErFenFa::ClacValue",
     "The bracket search found neither a zero of f nor a change of sign against f(start) at "
     "start + k*step for k = -count..count, or the error flag was raised (before the solve or "
     "by f during the search).",
     "Widen the search (a larger step or step count) or move the start point; clear the error "
     "flag with ReSetError() if an earlier solve raised it."},
    {QE_MESSAGE_BISECTION_FUNCTION_FAILED, "QE_MESSAGE_BISECTION_FUNCTION_FAILED",
     QE_MESSAGE_KIND_FAILURE, L"在求解时,数学函数发生异常",
     "the function failed while the equation was solved", "CalcEquationErFenFa::ClacValue",
     "f raised the error flag (SetError) at a midpoint of the halving.",
     "Find out why f cannot be evaluated there; clear the flag with ReSetError() before the "
     "object is used again."},
    {QE_MESSAGE_BISECTION_ITERATION_LIMIT, "QE_MESSAGE_BISECTION_ITERATION_LIMIT",
     QE_MESSAGE_KIND_FAILURE, L"完成指定的递归次数扔不能求解",
     "the iteration limit was reached and the equation is still not solved",
     "CalcEquationErFenFa::ClacValue",
     "The given number of midpoints was evaluated and |f(mid)| is still above the tolerance.",
     "Allow more iterations or a larger tolerance."},
    {QE_MESSAGE_SECANT_ZERO_DIVISOR, "QE_MESSAGE_SECANT_ZERO_DIVISOR", QE_MESSAGE_KIND_FAILURE,
     L"除数为零,失败退出!", "the divisor is zero: f differs by at most 1e-13 between two points",
     "CalcEquationXuanQueFa::ClacValue",
     "The values of f at the two latest points differ by at most 1e-13, so the secant through "
     "them has no usable zero.",
     "Choose start points where f differs more (never two equal ones)."},
    {QE_MESSAGE_SECANT_FUNCTION_FAILED, "QE_MESSAGE_SECANT_FUNCTION_FAILED",
     QE_MESSAGE_KIND_FAILURE, L"数学函数出现异常!",
     "the function failed while the equation was solved", "CalcEquationXuanQueFa::ClacValue",
     "The error flag was raised when the solve ended (by f, or before the call); the solve "
     "fails even where a step converged.",
     "Find out why f cannot be evaluated; clear the flag with ReSetError() before the object is "
     "used again."},
    {QE_MESSAGE_ROW_INDEX_ZERO, "QE_MESSAGE_ROW_INDEX_ZERO", QE_MESSAGE_KIND_FAILURE,
     L"EQS:i的值不能小于等于零", "the equation number i is 0; equations count from 1",
     "SetParam, GetParam and GetX of the linear solvers",
     "An equation (row) index of 0 was given; nothing was read or changed.",
     "Number the equations 1..n."},
    {QE_MESSAGE_INDEX_OUT_OF_RANGE, "QE_MESSAGE_INDEX_OUT_OF_RANGE", QE_MESSAGE_KIND_FAILURE,
     L"EQS:i,j的值不合理", "an equation or column number lies beyond the size of the system",
     "SetParam, GetParam and GetX of the linear solvers",
     "i > n, or j > n (column 0 is the constant term, 1..n the coefficients); nothing was read "
     "or changed.",
     "Keep i within 1..n and j within 0..n; the solution is read with GetX, not GetParam."},
    {QE_MESSAGE_SPARSE_DIAGONAL_ZERO, "QE_MESSAGE_SPARSE_DIAGONAL_ZERO", QE_MESSAGE_KIND_FAILURE,
     L"EQS:Aii不能为零", "a diagonal entry is absent or 0.0 before the solve",
     "CCalcEquGroupYueDangXiaoQuFa::CalcValue",
     "The pre-check found a diagonal entry that is absent or exactly 0.0 (the text names no "
     "index); the solve does not start and nothing changes.",
     kReorder},
    {QE_MESSAGE_DENSE_DIAGONAL_ZERO, "QE_MESSAGE_DENSE_DIAGONAL_ZERO", QE_MESSAGE_KIND_FAILURE,
     L"EQS:A%d%d不能为零", "diagonal element A[%d][%d] is zero before the solve",
     "CCalcEquGroupYueDangXiaoQuFa2::CalcValue",
     "The pre-check found a diagonal element below 1e-16 in magnitude (the legacy text prints "
     "the index twice without a separator); the solve does not start and nothing changes.",
     kReorder},
    {QE_MESSAGE_NOT_SOLVED_ZERO_DIAGONAL, "QE_MESSAGE_NOT_SOLVED_ZERO_DIAGONAL",
     QE_MESSAGE_KIND_FAILURE, L"EQS:数据有问题",
     "the system was not solved: a diagonal entry is zero (see the message before)",
     "CalcValue of both linear solvers",
     "Follows QE_MESSAGE_SPARSE_DIAGONAL_ZERO or QE_MESSAGE_DENSE_DIAGONAL_ZERO; CalcValue "
     "returns 0 and nothing changes.",
     kReorder},
    {QE_MESSAGE_NOT_SOLVED_EMPTY_SYSTEM, "QE_MESSAGE_NOT_SOLVED_EMPTY_SYSTEM",
     QE_MESSAGE_KIND_FAILURE, L"EQS:数据有问题", "the system was not solved: it has no unknowns",
     "CalcValue of the linear solvers",
     "The solver was constructed for 0 unknowns; CalcValue returns 0.",
     "Construct the solver with the number of unknowns."},
    {QE_MESSAGE_SPARSE_ZERO_PIVOT, "QE_MESSAGE_SPARSE_ZERO_PIVOT", QE_MESSAGE_KIND_FAILURE,
     L"EQS:A%d%d : value:%lf   不能为零\uFF0C方程组中有可能有等价方程,解方程失败!",
     "the pivot A[%d][%d] = %.17g became zero during the elimination; the solve failed",
     "CCalcEquGroupYueDangXiaoQuFa::CalcValue",
     "The diagonal entry of step i is below 1e-16 in magnitude after the earlier steps: the "
     "equations may be dependent or contradict each other. The rows keep the changes of the "
     "earlier steps.",
     kReorder},
    {QE_MESSAGE_DENSE_PIVOT_REPLACED, "QE_MESSAGE_DENSE_PIVOT_REPLACED", QE_MESSAGE_KIND_WARNING,
     L"EQS:A%d%d value:%lf   不能为零，方程组中有可能有等价方程,解方程失败!",
     "the pivot A[%d][%d] = %.17g became zero during the elimination and was replaced by 1e-13",
     "CCalcEquGroupYueDangXiaoQuFa2::CalcValue",
     "The diagonal element of step i is below 1e-16 in magnitude after the earlier steps; the "
     "solve goes on with 1e-13 in its place and returns 1, so the solution belongs to a changed "
     "system (the legacy text says the solve failed; it did not).",
     "Check the solution's residual; the equations may be dependent or contradict each other. "
     "The solvers never exchange rows: reorder the equations so that no pivot becomes zero."},
    {QE_MESSAGE_DUMP_HEADER, "QE_MESSAGE_DUMP_HEADER", QE_MESSAGE_KIND_INFORMATION,
     L"EQS:DebugOutInfo", "the coefficient dump follows", "DebugOutInfo of the dense solvers",
     "The header of the dense solvers' dump.", "Nothing; it was asked for."},
    {QE_MESSAGE_DUMP_ENTRY, "QE_MESSAGE_DUMP_ENTRY", QE_MESSAGE_KIND_INFORMATION,
     L"EQS:A%d%d = %lf", "A[%d][%d] = %.17g", "DebugOutInfo of the linear solvers",
     "One coefficient of the dump, row by row (the legacy text prints both indexes without a "
     "separator and six decimals).",
     "Nothing; it was asked for."},
    {QE_MESSAGE_THREAD_COUNT_ENVIRONMENT_IGNORED, "QE_MESSAGE_THREAD_COUNT_ENVIRONMENT_IGNORED",
     QE_MESSAGE_KIND_WARNING, L"QUENMAR_NUM_THREADS is not a positive whole number and is ignored",
     "QUENMAR_NUM_THREADS is not a positive whole number and is ignored",
     "the first linear solve that could use threads",
     "The environment variable holds something else than a positive whole number; the solves "
     "use one thread.",
     "Set QUENMAR_NUM_THREADS to a positive whole number, or unset it."},
    {QE_MESSAGE_THREAD_COUNT_NEGATIVE_IGNORED, "QE_MESSAGE_THREAD_COUNT_NEGATIVE_IGNORED",
     QE_MESSAGE_KIND_WARNING, L"SetSolverThreadCount: a negative thread count is ignored",
     "SetSolverThreadCount: a negative thread count is ignored", "SetSolverThreadCount",
     "A negative count was given; the count in force stays.",
     "Pass a positive count, or 0 for the environment's count or the default."},
    {QE_MESSAGE_INSTRUCTION_SET_CAP_IGNORED, "QE_MESSAGE_INSTRUCTION_SET_CAP_IGNORED",
     QE_MESSAGE_KIND_WARNING, L"QUENMAR_ISA is not one of portable, avx2 and avx512 and is ignored",
     "QUENMAR_ISA is not one of portable, avx2 and avx512 and is ignored",
     "the first linear solve that chooses a kernel",
     "The environment variable names no known instruction set; the kernels use the best the "
     "processor has.",
     "Set QUENMAR_ISA to portable, avx2 or avx512 (in any case of letters), or unset it."},
    // The bracketed interpolation solver writes the bisection solver's texts, under codes of
    // its own.
    {QE_MESSAGE_BRACKETED_NO_BRACKET, "QE_MESSAGE_BRACKETED_NO_BRACKET", QE_MESSAGE_KIND_FAILURE,
     L"方程没有找到有根区间", "no interval holding a root was found",
     "CalcEquationQuJianChaZhiFa::ClacValue",
     "f has the same sign at both ends of the given interval (or an end is not finite), or the "
     "bracket search found neither a zero of f nor a change of sign against f(start), or the "
     "error flag was raised before or during the search.",
     "Give ends where f changes sign, or widen the search; clear the error flag with "
     "ReSetError() if an earlier solve raised it."},
    {QE_MESSAGE_BRACKETED_FUNCTION_FAILED, "QE_MESSAGE_BRACKETED_FUNCTION_FAILED",
     QE_MESSAGE_KIND_FAILURE, L"在求解时,数学函数发生异常",
     "the function failed while the equation was solved", "CalcEquationQuJianChaZhiFa::ClacValue",
     "f raised the error flag (SetError), or returned NaN, at an end of the given interval or at "
     "a point inside it.",
     "Find out why f cannot be evaluated there; clear the flag with ReSetError() before the "
     "object is used again. GetBestValue() and GetYouGenQuJian() tell how far the solve came."},
    {QE_MESSAGE_BRACKETED_EVALUATION_LIMIT, "QE_MESSAGE_BRACKETED_EVALUATION_LIMIT",
     QE_MESSAGE_KIND_FAILURE, L"完成指定的递归次数扔不能求解",
     "the limit of evaluations was reached and the equation is still not solved",
     "CalcEquationQuJianChaZhiFa::ClacValue",
     "The given number of evaluations of f was made and the interval is still wider than the "
     "tolerance.",
     "Allow more evaluations or a larger tolerance; GetBestValue() gives the best estimate so "
     "far and GetYouGenQuJian() the interval that still holds the root."},
    {QE_MESSAGE_PIVOTING_ZERO_PIVOT, "QE_MESSAGE_PIVOTING_ZERO_PIVOT", QE_MESSAGE_KIND_FAILURE,
     L"EQS:column %d has no nonzero pivot: the matrix is singular",
     "column %d has no nonzero pivot: the matrix is singular",
     "CCalcEquGroupLieZhuYuanFa::CalcValue",
     "After the steps before it, column k is exactly zero (+0.0 or -0.0) in rows k..n: no row "
     "exchange gives a nonzero pivot, so the matrix is singular. CalcValue returns 0 and stores "
     "no solution; GetRCond gives 0.",
     "Check the system for dependent equations or an unknown that no equation holds."},
    {QE_MESSAGE_PIVOTING_NO_FACTORS, "QE_MESSAGE_PIVOTING_NO_FACTORS", QE_MESSAGE_KIND_FAILURE,
     L"EQS:no factorisation: call CalcValue first", "no factorisation: call CalcValue first",
     "ReCalcValue, GetRowOrder, GetRCond and GetPivotGrowth of CCalcEquGroupLieZhuYuanFa",
     "There are no factors of the system as it stands: no CalcValue has succeeded since the "
     "object was made, a coefficient was set or ReSetParam was called.",
     "Call CalcValue; set only constant terms (column 0) between it and ReCalcValue."},
    {QE_MESSAGE_INSTRUCTION_SET_CAP_VALUE_IGNORED, "QE_MESSAGE_INSTRUCTION_SET_CAP_VALUE_IGNORED",
     QE_MESSAGE_KIND_WARNING,
     L"SetSolverInstructionSetCap: a cap other than 0, 1, 2 and 3 is ignored",
     "SetSolverInstructionSetCap: a cap other than 0, 1, 2 and 3 is ignored",
     "SetSolverInstructionSetCap", "The cap names no instruction set; the cap in force stays.",
     "Pass 1 (portable), 2 (AVX2) or 3 (AVX-512), or 0 for QUENMAR_ISA's cap or none."},
};

// Follows the table by itself when a row is added. It serves both as the number of rows and, in
// IndexOf(), as the result that means "no such row", because valid indexes end at kCount - 1. The
// division works only on the array itself, not on the pointer that MessageEntries() returns, which
// is why callers get the count from a function of its own.
constexpr std::size_t kCount = sizeof(kEntries) / sizeof(kEntries[0]);

// The public descriptions, with the legacy texts in UTF-8, made once.
struct InfoTable {
    // Converts all rows in one pass, so a later lookup is a plain array access. The conversion
    // allocates and may throw; the object is then not constructed, and no half-filled table is
    // ever handed out.
    InfoTable() {
        for (std::size_t k = 0; k < kCount; ++k) {
            const MessageEntry& entry = kEntries[k];
            // The string has to be stored in its final place before the next statement takes its
            // c_str(). Assigning to legacy[k] again afterwards could free or move the characters
            // that info[k] points to.
            legacy[k] = WideToUtf8(entry.legacy_text);
            // The values are matched to the fields by position. Six of the eight are plain text
            // pointers, so exchanging two of them would still compile and only show up as a wrong
            // description. Apart from the legacy text, the pointers refer to the string literals
            // of kEntries and need no storage here.
            info[k] = qe_message_info{entry.code,        entry.name,         entry.kind,
                                      legacy[k].c_str(), entry.english_text, entry.written_by,
                                      entry.meaning,     entry.action};
        }
    }
    // Owns the UTF-8 characters that the legacy pointers in info refer to, so both arrays must
    // live equally long. A fixed array never relocates its strings, as a growing vector might. For
    // the same reason the object must not be copied or moved: the copy's info would still point
    // into the strings of the source.
    std::array<std::string, kCount> legacy;
    // Has the same order as kEntries, so one index from IndexOf() fits both tables.
    std::array<qe_message_info, kCount> info;
};

// Turns a code into a row number by arithmetic instead of a search: code 1 is row 0, and with the
// present 24 rows code 24 is row 23. This holds only while the codes run from 1 without gaps and
// the rows stand in the order of their codes. A new message therefore goes at the end of the table
// with the next code; a row put in the middle would make every later code find its neighbour's
// text.
std::size_t IndexOf(qe_message_code code) {
    const int value = static_cast<int>(code);
    // The test against 1 comes first, so only positive values are cast to the unsigned type. It
    // also keeps 0 from reaching the subtraction below, where it would wrap round to the largest
    // size_t instead of giving kCount. At the other end the comparison is "greater than", since
    // the value still counts from 1: 24 passes, 25 does not.
    if (value < 1 || static_cast<std::size_t>(value) > kCount) {
        return kCount;
    }
    return static_cast<std::size_t>(value) - 1;
}

} // namespace

// Points to the first of MessageEntryCount() rows; there is no end marker, so a loop has to take
// its bound from there. The rows are constant data that lives as long as the program, and the
// caller must not free them.
const MessageEntry* MessageEntries() {
    return kEntries;
}

std::size_t MessageEntryCount() {
    return kCount;
}

// Reads only the constant table, so it allocates nothing and needs no lock, unlike the first
// successful FindMessageInfo(). WriteMessage() dereferences the result directly, so the codes
// passed there must have a row.
const MessageEntry* FindMessageEntry(qe_message_code code) {
    const std::size_t index = IndexOf(code);
    return index < kCount ? &kEntries[index] : nullptr;
}

// Gives the same row as FindMessageEntry() but in the public form, whose legacy text is UTF-8
// instead of wide. The pointer refers to one shared table, so repeated calls with the same code
// return the same address and the caller frees nothing.
const qe_message_info* FindMessageInfo(qe_message_code code) {
    const std::size_t index = IndexOf(code);
    // Checked before the static below is reached, so an unknown code never causes the table to be
    // built.
    if (index >= kCount) {
        return nullptr;
    }
    // Built by the first call with a valid code; other threads that arrive meanwhile wait until it
    // is complete. If the constructor throws, the exception reaches the caller and the next call
    // tries again. Being a function-local static, it also costs nothing in a program that never
    // asks for a description.
    static const InfoTable table;
    return &table.info[index];
}

} // namespace quenmar::platform
