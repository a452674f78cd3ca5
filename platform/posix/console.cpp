// POSIX streams carry bytes unchanged already.
#include "platform/console.h"

void UseBinaryStandardStreams() {}
