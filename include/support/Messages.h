// Public API of the messages' codes: a sink that receives the code and both texts, the code of
// each thread's last message, and the library's description of every code.
#pragma once

#include "QuenmarEquationsC.h"

/// \file
/// \brief The messages with their codes: MessageCode, SetMessageSink(), SetMessageSinkUtf8(),
///        LastMessageCode(), ClearLastMessageCode() and DescribeMessage().
///
/// Declared inline over the C functions of <QuenmarEquationsC.h>, so that <QuenmarEquations.h>
/// and <QuenmarEquationsOverC.h> offer them alike. The codes, their texts, what they mean and
/// what the caller can do are listed in docs/messages.md.

/// \brief The code of a message: one of the QE_MESSAGE_* values of <QuenmarMessages.h>.
typedef qe_message_code MessageCode;

/// \brief The library's description of a code (see qe_message_info).
typedef qe_message_info MessageInfo;

/// \brief Receives a message's code, its legacy text (exactly what a DebugOutputSink would
///        receive), its English text, and the user pointer; both texts valid only during the call.
typedef qe_message_sink MessageSink;

/// \brief The same with both texts in UTF-8.
typedef qe_message_sink_utf8 MessageSinkUtf8;

/// \brief Installs \p sink with \p user for every message from now on.
///
/// Shares one place with SetDebugOutputSink(): installing either replaces the other, and a
/// program that never calls this function sees no change in what its DebugOutputSink receives.
/// \param sink the new sink, or nullptr for the default.
/// \param user passed to every call of \p sink; the library never reads it.
/// \param previous_sink receives the sink installed before, nullptr when that was the default or
///        a sink of another form; may be nullptr.
/// \param previous_user receives that sink's user pointer; may be nullptr.
/// \note Safe to call from any thread.
inline void SetMessageSink(MessageSink sink, void* user, MessageSink* previous_sink = nullptr,
                           void** previous_user = nullptr) {
    qe_set_message_sink(sink, user, previous_sink, previous_user);
}

/// \brief As SetMessageSink(), with both texts in UTF-8.
/// \param sink the new sink, or nullptr for the default.
/// \param user passed to every call of \p sink.
/// \param previous_sink receives the sink installed before in this form; may be nullptr.
/// \param previous_user receives that sink's user pointer; may be nullptr.
inline void SetMessageSinkUtf8(MessageSinkUtf8 sink, void* user,
                               MessageSinkUtf8* previous_sink = nullptr,
                               void** previous_user = nullptr) {
    qe_set_message_sink_utf8(sink, user, previous_sink, previous_user);
}

/// \brief The code of the last message written on the calling thread, whichever sink received
///        it; QE_MESSAGE_NONE when none was since ClearLastMessageCode().
///
/// Like errno: the solvers set it when they write a message and never clear it. Clear it before
/// a call whose failure you want to explain:
/// \code
/// ClearLastMessageCode();
/// if (!system.CalcValue() && LastMessageCode() == QE_MESSAGE_NOT_SOLVED_ZERO_DIAGONAL) { ... }
/// \endcode
/// \returns the code.
inline MessageCode LastMessageCode() {
    return qe_last_message_code();
}

/// \brief Sets the calling thread's last message code to QE_MESSAGE_NONE.
inline void ClearLastMessageCode() {
    qe_clear_last_message_code();
}

/// \brief The library's description of \p code: name, texts, meaning, what the caller can do.
/// \param code a message code.
/// \returns static data, or nullptr for QE_MESSAGE_NONE and any value that is no code.
inline const MessageInfo* DescribeMessage(MessageCode code) {
    return qe_describe_message(code);
}
