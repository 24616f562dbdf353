/* The codes of the library's diagnostic messages, shared by the C and the C++ interface. Valid
 * C99 and C++. */
#ifndef QUENMAR_MESSAGES_H
#define QUENMAR_MESSAGES_H

#include <stddef.h> /* wchar_t */

/**
 * \file QuenmarMessages.h
 * \brief qe_message_code, one stable code for each message the library writes, and
 *        qe_message_info, the library's description of it.
 *
 * The codes never change their value or their meaning; new ones are added at the end. Where one
 * legacy text stands for two reasons ("EQS:数据有问题"), each reason has a code of its own.
 * docs/messages.md lists every code with its texts, what it means and what the caller can do.
 */

/** \brief The code of a diagnostic message. */
typedef enum qe_message_code {
    /** No message (none written yet, or cleared since). */
    QE_MESSAGE_NONE = 0,
    /** Bisection: the bracket search found no interval that holds a root. */
    QE_MESSAGE_BISECTION_NO_BRACKET = 1,
    /** Bisection: f raised the error flag while the interval was halved. */
    QE_MESSAGE_BISECTION_FUNCTION_FAILED = 2,
    /** Bisection: the iteration limit was reached with |f(mid)| above the tolerance. */
    QE_MESSAGE_BISECTION_ITERATION_LIMIT = 3,
    /** Secant: the two values of f differ by at most 1e-13. */
    QE_MESSAGE_SECANT_ZERO_DIVISOR = 4,
    /** Secant: the error flag was raised when the solve ended. */
    QE_MESSAGE_SECANT_FUNCTION_FAILED = 5,
    /** Linear solvers: an equation number (row index) of 0. */
    QE_MESSAGE_ROW_INDEX_ZERO = 6,
    /** Linear solvers: a row or column index beyond n. */
    QE_MESSAGE_INDEX_OUT_OF_RANGE = 7,
    /** Sparse solver: a diagonal entry is absent or 0.0 before the solve. */
    QE_MESSAGE_SPARSE_DIAGONAL_ZERO = 8,
    /** Dense solver: diagonal element i is zero before the solve. */
    QE_MESSAGE_DENSE_DIAGONAL_ZERO = 9,
    /** Linear solvers: the solve did not start, because of the zero diagonal reported before. */
    QE_MESSAGE_NOT_SOLVED_ZERO_DIAGONAL = 10,
    /** Linear solvers: the solve did not start, because the system has no unknowns. */
    QE_MESSAGE_NOT_SOLVED_EMPTY_SYSTEM = 11,
    /** Sparse solver: the pivot of step i became zero; the solve failed. */
    QE_MESSAGE_SPARSE_ZERO_PIVOT = 12,
    /** Dense solver: the pivot of step i became zero and was replaced by 1e-13; the solve goes
     *  on. */
    QE_MESSAGE_DENSE_PIVOT_REPLACED = 13,
    /** Dense solver: the header of the coefficient dump. */
    QE_MESSAGE_DUMP_HEADER = 14,
    /** Linear solvers: one coefficient of the dump. */
    QE_MESSAGE_DUMP_ENTRY = 15,
    /** Threads: QUENMAR_NUM_THREADS is not a positive whole number. */
    QE_MESSAGE_THREAD_COUNT_ENVIRONMENT_IGNORED = 16,
    /** Threads: a negative thread count was given and ignored. */
    QE_MESSAGE_THREAD_COUNT_NEGATIVE_IGNORED = 17,
    /** Kernels: QUENMAR_ISA is none of portable, avx2 and avx512. */
    QE_MESSAGE_INSTRUCTION_SET_CAP_IGNORED = 18,
    /** Bracketed interpolation: no interval that holds a root (the search found none, or f has
     *  the same sign at both given ends). */
    QE_MESSAGE_BRACKETED_NO_BRACKET = 19,
    /** Bracketed interpolation: f raised the error flag, or returned NaN, within the interval. */
    QE_MESSAGE_BRACKETED_FUNCTION_FAILED = 20,
    /** Bracketed interpolation: the limit of evaluations was reached with the interval still
     *  wider than the tolerance. */
    QE_MESSAGE_BRACKETED_EVALUATION_LIMIT = 21,
    /** Pivoting solver: column k has no nonzero pivot, the matrix is singular; the solve
     *  failed. */
    QE_MESSAGE_PIVOTING_ZERO_PIVOT = 22,
    /** Pivoting solver: no factors of the system as it stands. */
    QE_MESSAGE_PIVOTING_NO_FACTORS = 23,
    /** Kernels: a cap other than 0 to 3 was given to SetSolverInstructionSetCap and ignored. */
    QE_MESSAGE_INSTRUCTION_SET_CAP_VALUE_IGNORED = 24
} qe_message_code;

/** \brief What kind of report a message is. */
typedef enum qe_message_kind {
    /** The operation that wrote it fails (returns 0). */
    QE_MESSAGE_KIND_FAILURE = 0,
    /** The operation goes on and succeeds, but the caller should know. */
    QE_MESSAGE_KIND_WARNING = 1,
    /** Asked-for output (the coefficient dump). */
    QE_MESSAGE_KIND_INFORMATION = 2
} qe_message_kind;

/**
 * \brief The library's description of one message code; static data, never freed.
 *
 * Texts that carry numbers are given as their printf format: the legacy one with %d for an index
 * and %lf for a value (six decimals), the English one with %d and %.17g (every digit).
 */
typedef struct qe_message_info {
    /** The code. */
    qe_message_code code;
    /** The code's name, "QE_MESSAGE_...". */
    const char* name;
    /** The kind of report. */
    qe_message_kind kind;
    /** The legacy text, or its format, in UTF-8: what the legacy sink receives. */
    const char* legacy_text;
    /** The English text, or its format. */
    const char* english_text;
    /** Which operations write it. */
    const char* written_by;
    /** What it means. */
    const char* meaning;
    /** What the caller can do about it. */
    const char* action;
} qe_message_info;

/**
 * \brief Receives one message with its code: the legacy text (exactly what the legacy sink
 *        would receive) and the English text, both NUL-terminated wide strings valid only during
 *        the call, and the user pointer given when the sink was installed.
 */
typedef void (*qe_message_sink)(qe_message_code code, const wchar_t* legacy_text,
                                const wchar_t* english_text, void* user);

/** \brief The same in UTF-8: both texts as NUL-terminated UTF-8, valid only during the call. */
typedef void (*qe_message_sink_utf8)(qe_message_code code, const char* legacy_text,
                                     const char* english_text, void* user);

#endif /* QUENMAR_MESSAGES_H */
