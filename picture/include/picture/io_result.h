// What a step that reads or writes a file answers: done, or what failed and the system's error number
// where it gave one. Failures travel as this value from the call that met them up to the front ends'
// words, as the bitmap module's status does for its own operations.
#pragma once

#include <cerrno>

enum class IoFailure {
    None,
    Open,    // the file could not be opened or created
    Read,    // a byte could not be read
    Write,   // a byte could not be handed over or flushed
    Close,   // the final flush when closing failed
    Memory,  // the step's own working memory could not be allocated
};

struct IoResult {
    IoFailure failure = IoFailure::None;
    // The system's error number (errno's value) for the failure; never 0 once failed.
    int systemError = 0;

    bool Ok() const { return failure == IoFailure::None; }

    // A failed call, with the reason the C library gave right there; EIO where it gave none.
    static IoResult Failed(IoFailure what, int systemError) { return {what, systemError != 0 ? systemError : EIO}; }
    static IoResult OutOfMemory() { return {IoFailure::Memory, ENOMEM}; }
};
