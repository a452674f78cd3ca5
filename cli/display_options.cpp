// The array name must be a C identifier; the attribute must leave the declaration whole.
#include "display_options.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// C's keywords, C23's among them: a header declaring an array by one of these names does not compile.
// clang-format off
constexpr std::array<std::string_view, 59> kKeywords{
    "alignas", "alignof", "auto", "bool", "break", "case", "char", "const", "constexpr", "continue",
    "default", "do", "double", "else", "enum", "extern", "false", "float", "for", "goto", "if", "inline",
    "int", "long", "nullptr", "register", "restrict", "return", "short", "signed", "sizeof", "static",
    "static_assert", "struct", "switch", "thread_local", "true", "typedef", "typeof", "typeof_unqual",
    "union", "unsigned", "void", "volatile", "while", "_Alignas", "_Alignof", "_Atomic", "_BitInt",
    "_Bool", "_Complex", "_Decimal128", "_Decimal32", "_Decimal64", "_Generic", "_Imaginary",
    "_Noreturn", "_Static_assert", "_Thread_local"};
// clang-format on

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
// Plain ASCII ranges: a byte of a longer character is negative or above 127, whether char is
// signed or not, so it counts as neither letter nor digit.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The checks run in order and the first that fails answers: empty, leading digit, a character
// outside letters, digits and '_', then a keyword. An empty answer means the name may be used.
// "9-x" is refused for its digit before the '-' is reached.
std::string ArrayNameProblem(const std::string& name) {
    if (name.empty()) return "the array name is empty; give a C identifier such as 'logo'";
    const std::string quoted = "the array name '" + name + "'";
    if (IsDigit(name[0])) return quoted + " starts with a digit; a C identifier starts with a letter or '_'";
    const auto wrong = std::find_if(name.begin(), name.end(), [](char c) { return !IsLetter(c) && !IsDigit(c); });
    if (wrong != name.end()) {
        // A byte of a longer character or a control character would print as nonsense.
        std::string what = "a character";
        // Only printable ASCII other than space is shown in quotes; a space, a control character
        // or a byte outside ASCII is reported as "a character".
        if (*wrong > ' ' && *wrong <= '~') what = std::string{'\'', *wrong, '\''};
        return quoted + " holds " + what +
               " that a C identifier cannot hold; use only the letters A-Z and a-z, the digits 0-9 and '_'";
    }
    // The comparison is exact and case-sensitive, so "Int" or "_bool" passes.
    if (std::find(kKeywords.begin(), kKeywords.end(), name) != kKeywords.end())
        return quoted + " is a C keyword; choose another name";
    return {};
}

// Worked: "int.h" keeps "int", a keyword, and becomes "int_"; "a.b.h" is cut at the last dot to
// "a.b", then made "a_b"; ".h" leaves nothing and gives "pic".
std::string ArrayNameOfFile(const std::string& fileName) {
    const std::size_t dot = fileName.rfind('.');
    std::string name = fileName.substr(0, dot == std::string::npos ? fileName.size() : dot);
    if (name.empty()) return "pic";
    for (char& c : name)
        if (!IsLetter(c) && !IsDigit(c)) c = '_';
    if (IsDigit(name[0])) name.insert(name.begin(), '_');
    // No keyword in the list ends in '_', so the lengthened name never matches one again.
    if (std::find(kKeywords.begin(), kKeywords.end(), name) != kKeywords.end()) name += '_';
    return name;
}

namespace {

// What an attribute's character would do to the declaration, outside quotes; nothing when harmless.
std::string_view BreakingCharacter(char c) {
    switch (c) {
    case ';': return "';', which ends the declaration";
    case '{':
    case '}': return "a brace, which opens or closes the initialiser";
    case '=': return "'=', which starts the initialiser";
    case '\\': return "a backslash, which can join the next line";
    default: return {};
    }
}

// The attribute's brackets and quotes, read as the compiler would: answers what does not close.
std::string UnbalancedPart(const std::string& attribute) {
    std::string open;  // the closing bracket each open one waits for
    char quote = 0;
    // Traced on "f([x])": '(' pushes ')', '[' pushes ']', then the ']' pops ']' and the ')' pops
    // ')', leaving nothing open. Whatever quotes hold is skipped, so section("a;b") passes.
    for (std::size_t i = 0; i < attribute.size(); ++i) {
        const char c = attribute[i];
        if (quote) {
            // Inside quotes a backslash skips the next character, so an escaped quote does not
            // close them; a trailing backslash leaves the quote open, and the answer is an
            // unclosed quote.
            if (c == '\\')
                ++i;
            else if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(' || c == '[') {
            open += c == '(' ? ')' : ']';
        } else if (c == ')' || c == ']') {
            // A closer with nothing open, or not the one the last opener waits for, is refused at
            // once: "(]" answers an unmatched ']'.
            if (open.empty() || open.back() != c) return std::string("an unmatched '") + c + "'";
            open.pop_back();
        } else if (c == ',' && open.empty()) {
            // A comma inside brackets, between an attribute's arguments, passes; only one at depth
            // zero is refused.
            return "a ',' outside brackets, which declares another name";
        } else if (const auto what = BreakingCharacter(c); !what.empty()) {
            return std::string(what);
        }
    }
    if (quote) return "an unclosed quote";
    if (!open.empty()) return "an unclosed bracket";
    return {};
}

}  // namespace

// The order is empty, control or non-ASCII bytes, comment marks, then balance. Each message ends
// with the accepted examples.
std::string CAttributeProblem(const std::string& attribute) {
    const std::string accepted = "; give one such as PROGMEM or __attribute__((aligned(4)))";
    if (attribute.empty()) return "the attribute is empty" + accepted;
    const std::string quoted = "the attribute '" + attribute + "'";
    // c < ' ' catches control characters and, where char is signed, bytes outside ASCII; c > '~'
    // catches DEL and, where char is unsigned, those same bytes.
    if (std::any_of(attribute.begin(), attribute.end(), [](char c) { return c < ' ' || c > '~'; }))
        return quoted + " holds a line break, another control character or a byte outside ASCII" + accepted;
    // Comment marks are searched over the whole text, inside quotes too, because UnbalancedPart
    // skips whatever quotes hold.
    for (const std::string_view mark : {"/*", "*/", "//"})
        if (attribute.find(mark) != std::string::npos)
            return quoted + " holds the comment mark '" + std::string(mark) + "'" + accepted;
    if (const std::string part = UnbalancedPart(attribute); !part.empty()) return quoted + " holds " + part + accepted;
    return {};
}
