"""The package's exceptions and warnings, and the message sink that fills them.

The package installs the library's UTF-8 message sink when it is imported: each message the
library writes on a thread is kept for the call that wrote it, which turns a failure into an
exception carrying the message's code and both texts, and a warning (a replaced pivot) into a
Python warning. The texts then no longer go to standard error.
"""
import threading
import warnings

from ._library import MESSAGE_SINK_UTF8, lib

QE_OK = 0
QE_ERROR_OUT_OF_MEMORY = 1
QE_ERROR_TOO_MANY_UNKNOWNS = 2
QE_ERROR_NULL_ARGUMENT = 3
QE_ERROR_ABORTED = 4
QE_ERROR_INTERNAL = 5
QE_ERROR_FAILED = 6
QE_ERROR_INVALID_ARGUMENT = 7

QE_MESSAGE_NONE = 0
_KIND_FAILURE = 0
_KIND_WARNING = 1


class Message:
    """One message of the library: its code, its name, its legacy and English texts (the ones
    written, numbers filled in), and what it means and what to do (docs/messages.md)."""

    __slots__ = ("code", "name", "kind", "legacy_text", "english_text", "meaning", "action")

    def __init__(self, code, legacy_text, english_text):
        info = lib.qe_describe_message(code)
        self.code = code
        self.legacy_text = legacy_text
        self.english_text = english_text
        if info:
            self.name = info.contents.name.decode()
            self.kind = info.contents.kind
            self.meaning = info.contents.meaning.decode()
            self.action = info.contents.action.decode()
        else:
            self.name, self.kind, self.meaning, self.action = "", _KIND_FAILURE, "", ""

    def __repr__(self):
        return f"Message({self.name}, {self.english_text!r})"


class QuenmarError(Exception):
    """A failure of the library.

    ``status`` is the C interface's status (``QE_ERROR_...`` as a number), ``code`` the code of
    the last message the failed call wrote (0 when it wrote none), ``english_text`` and
    ``legacy_text`` that message's texts, and ``messages`` every message of the call.
    """

    def __init__(self, status, what, messages=()):
        self.status = status
        self.messages = list(messages)
        last = self.messages[-1] if self.messages else None
        self.code = last.code if last else QE_MESSAGE_NONE
        self.name = last.name if last else ""
        self.english_text = last.english_text if last else ""
        self.legacy_text = last.legacy_text if last else ""
        reason = self.english_text or lib.qe_status_text(status).decode()
        super().__init__(f"{what}: {reason}")


class SolveFailed(QuenmarError):
    """The solver's own failure (a result of 0): no bracket, a zero diagonal, a zero pivot..."""


class InvalidArgument(QuenmarError, ValueError):
    """An argument the library refuses: an index, a size, a shape."""


class TooManyUnknowns(InvalidArgument):
    """More unknowns than the solver can hold."""


class OutOfMemory(QuenmarError, MemoryError):
    """The library's memory ran out."""


class QuenmarWarning(UserWarning):
    """A warning of the library that lets the operation succeed (a replaced pivot); ``message``
    holds the library's Message."""

    def __init__(self, message):
        super().__init__(message.english_text)
        self.message = message


_BY_STATUS = {
    QE_ERROR_FAILED: SolveFailed,
    QE_ERROR_INVALID_ARGUMENT: InvalidArgument,
    QE_ERROR_NULL_ARGUMENT: InvalidArgument,
    QE_ERROR_TOO_MANY_UNKNOWNS: TooManyUnknowns,
    QE_ERROR_OUT_OF_MEMORY: OutOfMemory,
}

_written = threading.local()


def _keep(code, legacy, english, user):
    pending = getattr(_written, "messages", None)
    if pending is None:
        pending = _written.messages = []
    pending.append((code, legacy, english))


_SINK = MESSAGE_SINK_UTF8(_keep)  # kept alive as long as the module
lib.qe_set_message_sink_utf8(_SINK, None, None, None)


def take_messages():
    """The messages written on this thread since the last call, as Message objects."""
    pending = getattr(_written, "messages", None)
    if not pending:
        return []
    _written.messages = []
    return [Message(code, legacy.decode("utf-8", "replace"), english.decode("utf-8", "replace"))
            for code, legacy, english in pending]


def discard_messages():
    """Forgets what this thread's earlier calls wrote."""
    if getattr(_written, "messages", None):
        _written.messages = []


def warn_messages(stacklevel=3):
    """Turns the messages of a call that succeeded into warnings."""
    for message in take_messages():
        if message.kind == _KIND_WARNING:
            warnings.warn(QuenmarWarning(message), stacklevel=stacklevel)


def error(status, what):
    """The exception for a failed call, with its messages."""
    messages = take_messages()
    return _BY_STATUS.get(status, QuenmarError)(status, what, messages)
