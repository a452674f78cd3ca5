// The C runtime opens Windows' standard streams in text mode; converted data needs byte mode.
#include "platform/console.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

void UseBinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}
