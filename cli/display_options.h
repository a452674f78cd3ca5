// The checks of the command line's texts that go into C source: the array's name and the attribute
// of its declaration; and the array name made from an output file's name.
#pragma once

#include <string>

// Why `name` cannot name the array of C array text, or nothing when it is a C identifier.
std::string ArrayNameProblem(const std::string& name);

// The array name for a stdint header whose file is named `fileName` (without folder): the name up to its
// last '.', each character a C identifier cannot hold made '_', '_' put before a leading digit and
// after a C keyword; "pic" for a name that leaves nothing. "logo.h" gives "logo", "2-icon.h" "_2_icon".
std::string ArrayNameOfFile(const std::string& fileName);

// Why `attribute` cannot go into the array's declaration, or nothing when it can: it must not end or
// break the declaration (';', braces, '=', a second declarator, comment marks, line breaks and other
// control characters, unbalanced brackets or quotes).
std::string CAttributeProblem(const std::string& attribute);
