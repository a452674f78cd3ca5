// The program's standard streams as the system gives them, made fit for exact bytes.
#pragma once

// Standard input and output pass bytes unchanged: on Windows they start in text mode, which would put
// a carriage return before every byte 10 of a written stream.
void UseBinaryStandardStreams();
