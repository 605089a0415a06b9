/*
 * Turns script text into a filled ResourceScript in two passes. ParseResourceScript clears the
 * result and has Tokenize cut the whole text into tokens that carry their line numbers. Parser
 * then walks them once with one token of lookahead, picks a method by the keyword of each
 * statement, and appends a menu, accelerator table or image when its statement is complete. The
 * first error stops the work: a helper stores the message, and false passes up through the
 * callers. The Parser holds the state they share: the token position, the error text and the ids
 * already used.
 */
#include "tools/rescomp/resource_script.h"

#include "platform/kernel/resource_table.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

namespace rescomp {

namespace {

// Numbers and keywords are both Word; the parser tells them apart by what it expects at that
// point. Quoted text stays a separate type, so "END" in quotes cannot close a block.
enum class TokenType { Word, String, Comma, End };

// For a String, text is the content without its quotes and with escapes already replaced. The line
// is kept for error messages.
struct Token {
    TokenType type = TokenType::End;
    std::string text;
    int line = 0;
};

// Splits the script into words, strings and commas; false with a reason on a broken string.
bool Tokenize(const std::string& text, std::vector<Token>& tokens, std::string& error) {
    int line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        // Line breaks are tested before other white space because they alone advance the line
        // count. The comment branch stops in front of the line break for the same reason, leaving
        // it to be counted on the next pass.
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == ',') {
            tokens.push_back({TokenType::Comma, ",", line});
            ++i;
        } else if (c == '"') {
            std::string value;
            ++i;
            for (;;) {
                // A string must close on its own line. A forgotten quote is thus reported where it
                // happened instead of swallowing the following statements, and the line count
                // needs no care inside this loop.
                if (i >= text.size() || text[i] == '\n' || text[i] == '\r') {
                    error = "line " + std::to_string(line) + ": the string has no closing quote";
                    return false;
                }
                if (text[i] == '"') break;
                if (text[i] == '\\') {
                    // A backslash as the last character of the text gives '\0' here, which matches
                    // no escape and so ends in the error below.
                    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
                    if (next == 't')
                        value += '\t';
                    else if (next == '\\')
                        value += '\\';
                    else if (next == '"')
                        value += '"';
                    else {
                        error = "line " + std::to_string(line) +
                                ": only \\t, \\\\ and \\\" are escapes in a string";
                        return false;
                    }
                    i += 2;
                } else {
                    value += text[i++];
                }
            }
            ++i;
            tokens.push_back({TokenType::String, value, line});
        } else {
            // A word runs up to white space, a comma or a quote, so 3,VIRTKEY gives three tokens
            // without any spaces. A // within a word is part of the word, since comments are
            // recognised only where a token starts.
            std::string word;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) &&
                   text[i] != ',' && text[i] != '"')
                word += text[i++];
            tokens.push_back({TokenType::Word, word, line});
        }
    }
    // The parser depends on this closing token: it is what stops Peek and Next from running off
    // the end of the vector.
    tokens.push_back({TokenType::End, "", line});
    return true;
}

// Recursive descent over a token list that must end in an End token. The list is not changed after
// construction, so references returned by Peek and Next stay valid while later tokens are read.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    bool Parse(ResourceScript& script) {
        while (Peek().type != TokenType::End) {
            const Token& keyword = Next();
            bool ok = false;
            if (IsWord(keyword, "PALETTE"))
                ok = ParsePalette(script);
            else if (IsWord(keyword, "MENU"))
                ok = ParseMenu(script);
            else if (IsWord(keyword, "ACCELERATORS"))
                ok = ParseAccelerators(script);
            else if (IsWord(keyword, "BITMAP"))
                ok = ParseImage(script, ImageKind::Bitmap, keyword);
            else if (IsWord(keyword, "CURSOR"))
                ok = ParseImage(script, ImageKind::Cursor, keyword);
            else if (IsWord(keyword, "ICON"))
                ok = ParseImage(script, ImageKind::Icon, keyword);
            else
                ok = Fail(keyword, "unknown statement '" + keyword.text + "'");
            if (!ok) return false;
        }
        return true;
    }

    const std::string& Error() const { return error_; }

private:
    const Token& Peek() const { return tokens_[position_]; }
    // End is returned again and again without moving on, so a truncated script fails an ordinary
    // check for the expected token and needs no bounds test.
    const Token& Next() {
        const Token& token = tokens_[position_];
        if (token.type != TokenType::End) ++position_;
        return token;
    }
    static bool IsWord(const Token& token, const char* word) {
        return token.type == TokenType::Word && token.text == word;
    }
    // Always returns false, so a caller can report and leave in one return statement or after ||.
    bool Fail(const Token& at, const std::string& why) {
        error_ = "line " + std::to_string(at.line) + ": " + why;
        return false;
    }
    bool Expect(const char* word) {
        const Token& token = Next();
        return IsWord(token, word) || Fail(token, std::string("expected ") + word);
    }
    bool ExpectComma() {
        const Token& token = Next();
        return token.type == TokenType::Comma || Fail(token, "expected a comma");
    }
    bool ParseString(std::string& value) {
        const Token& token = Next();
        if (token.type != TokenType::String) return Fail(token, "expected a quoted string");
        value = token.text;
        return true;
    }
    // Accepts decimal, or hexadecimal after 0x; a sign is refused because it is not a digit. The
    // limit of nine characters keeps stol from overflowing even a 32-bit long: the largest inputs
    // are 999999999 and 0xFFFFFFF. A bare 0x falls to the decimal test and fails on the x.
    bool ParseInteger(long low, long high, long& value) {
        const Token& token = Next();
        const std::string& t = token.text;
        bool digits = token.type == TokenType::Word && !t.empty() && t.size() <= 9;
        if (digits && t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
            digits = std::all_of(t.begin() + 2, t.end(),
                                 [](unsigned char c) { return std::isxdigit(c); });
        else if (digits)
            digits =
                std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); });
        if (!digits) return Fail(token, "expected a number");
        value = std::stol(t, nullptr, 0);
        if (value < low || value > high)
            return Fail(token, "the number " + t + " is outside " + std::to_string(low) + "-" +
                                   std::to_string(high));
        return true;
    }
    // Ids are compared by value, so 16 and 0x10 clash. The token is peeked at first because
    // ParseInteger consumes it and the duplicate message still needs its text and line.
    bool ParseId(std::set<long>& used, std::uint16_t& id) {
        const Token& at = Peek();
        long value = 0;
        if (!ParseInteger(1, 65535, value)) return false;
        if (!used.insert(value).second) return Fail(at, "the id " + at.text + " is used twice");
        id = static_cast<std::uint16_t>(value);
        return true;
    }

    // A later PALETTE statement replaces the file name of an earlier one.
    bool ParsePalette(ResourceScript& script) { return ParseString(script.paletteFile); }

    bool ParseMenu(ResourceScript& script) {
        Menu menu;
        if (!ParseId(menuIds_, menu.id)) return false;
        if (!ParseMenuBlock(menu.items)) return false;
        script.menus.push_back(std::move(menu));
        return true;
    }

    // BEGIN { MENUITEM ... | POPUP "text" block } END
    bool ParseMenuBlock(std::vector<MenuItem>& items) {
        if (!Expect("BEGIN")) return false;
        for (;;) {
            const Token& token = Next();
            if (IsWord(token, "END")) return true;
            MenuItem item;
            if (IsWord(token, "POPUP")) {
                // A popup gets no command id, so its id stays 0, as it does for a separator.
                item.flags = platform::kMenuItemPopup;
                if (!ParseString(item.text) || !ParseMenuBlock(item.items)) return false;
            } else if (IsWord(token, "MENUITEM")) {
                // Only looked at, not taken, because in the other case this token is the item's
                // text and ParseString must read it.
                if (IsWord(Peek(), "SEPARATOR")) {
                    Next();
                    item.flags = platform::kMenuItemSeparator;
                } else {
                    long id = 0;
                    if (!ParseString(item.text) || !ExpectComma() || !ParseInteger(1, 65535, id))
                        return false;
                    item.id = static_cast<std::uint16_t>(id);
                    // Each comma promises one more option. Options are combined, so "Cut", 5,
                    // GRAYED, CHECKED sets both flags on command 5.
                    while (Peek().type == TokenType::Comma) {
                        Next();
                        const Token& option = Next();
                        if (IsWord(option, "GRAYED"))
                            item.flags |= platform::kMenuItemGrayed;
                        else if (IsWord(option, "INACTIVE"))
                            item.flags |= platform::kMenuItemDisabled;
                        else if (IsWord(option, "CHECKED"))
                            item.flags |= platform::kMenuItemChecked;
                        else
                            return Fail(option, "unknown menu item option '" + option.text + "'");
                    }
                }
            } else {
                return Fail(token, "expected MENUITEM, POPUP or END");
            }
            items.push_back(std::move(item));
        }
    }

    bool ParseAccelerators(ResourceScript& script) {
        AcceleratorTable table;
        if (!ParseId(acceleratorIds_, table.id) || !Expect("BEGIN")) return false;
        // END is peeked at because any other token is the key of the next entry, which
        // ParseAccelerator reads itself. At the end of the text that call fails on the missing
        // comma, so the loop cannot run forever.
        while (!IsWord(Peek(), "END")) {
            Accelerator entry;
            if (!ParseAccelerator(entry)) return false;
            table.entries.push_back(entry);
        }
        Next();
        script.acceleratorTables.push_back(std::move(table));
        return true;
    }

    bool ParseAccelerator(Accelerator& entry) {
        // The key is held back until the flags are read, since whether it is valid depends on
        // VIRTKEY, which comes later in the entry. Errors about it still name the key's own line.
        const Token keyToken = Next();
        long cmd = 0;
        if (!ExpectComma() || !ParseInteger(1, 65535, cmd)) return false;
        entry.cmd = static_cast<std::uint16_t>(cmd);
        while (Peek().type == TokenType::Comma) {
            Next();
            const Token& flag = Next();
            if (IsWord(flag, "VIRTKEY"))
                entry.fVirt |= platform::kAccelVirtKey;
            else if (IsWord(flag, "NOINVERT"))
                entry.fVirt |= platform::kAccelNoInvert;
            else if (IsWord(flag, "SHIFT"))
                entry.fVirt |= platform::kAccelShift;
            else if (IsWord(flag, "CONTROL"))
                entry.fVirt |= platform::kAccelControl;
            else if (IsWord(flag, "ALT"))
                entry.fVirt |= platform::kAccelAlt;
            else
                return Fail(flag, "unknown accelerator flag '" + flag.text + "'");
        }
        const bool virtualKey = (entry.fVirt & platform::kAccelVirtKey) != 0;
        const std::uint8_t modifiers =
            platform::kAccelShift | platform::kAccelControl | platform::kAccelAlt;
        // NOINVERT is not among the modifiers, so it is accepted without VIRTKEY.
        if (!virtualKey && (entry.fVirt & modifiers))
            return Fail(keyToken, "SHIFT, CONTROL and ALT need VIRTKEY");
        if (keyToken.type == TokenType::String) {
            if (keyToken.text.size() != 1) return Fail(keyToken, "a key is one character");
            const unsigned char c = static_cast<unsigned char>(keyToken.text[0]);
            // Virtual-key codes of letters and digits equal their upper-case ASCII codes: "N"
            // gives 0x4E, the N key, while "n" would give 0x6E, the decimal key of the number pad.
            // Without VIRTKEY the character itself is stored, so either case is allowed.
            if (virtualKey && !std::isupper(c) && !std::isdigit(c))
                return Fail(keyToken, "a VIRTKEY character is an upper-case letter or a digit");
            entry.key = c;
        } else if (keyToken.type == TokenType::Word && keyToken.text.rfind("VK_", 0) == 0) {
            const int code = VirtualKeyByName(keyToken.text);
            if (code < 0) return Fail(keyToken, "unknown key name '" + keyToken.text + "'");
            if (!virtualKey) return Fail(keyToken, "a VK_ key needs VIRTKEY");
            entry.key = static_cast<std::uint16_t>(code);
        } else {
            return Fail(keyToken, "a key is a quoted character or a VK_ name");
        }
        return true;
    }

    // Only an icon takes further file names, as long as strings follow. A second string after a
    // BITMAP or CURSOR is left unread, and Parse then rejects it as an unknown statement.
    bool ParseImage(ResourceScript& script, ImageKind kind, const Token& keyword) {
        ImageStatement image;
        image.kind = kind;
        image.line = keyword.line;
        std::set<long>& used = kind == ImageKind::Bitmap   ? bitmapIds_
                               : kind == ImageKind::Cursor ? cursorIds_
                                                           : iconIds_;
        if (!ParseId(used, image.id)) return false;
        do {
            std::string file;
            if (!ParseString(file)) return false;
            image.files.push_back(file);
        } while (kind == ImageKind::Icon && Peek().type == TokenType::String);
        script.images.push_back(std::move(image));
        return true;
    }

    std::vector<Token> tokens_;
    std::size_t position_ = 0;
    std::string error_;
    // One set per kind, kept for the whole script, so BITMAP 3 and CURSOR 3 can coexist but a
    // second BITMAP 3 fails.
    std::set<long> menuIds_, acceleratorIds_, bitmapIds_, cursorIds_, iconIds_;
};

} // namespace

// Names must match exactly, including case. No code in the table is negative, so -1 is
// unambiguous.
int VirtualKeyByName(const std::string& name) {
    static const std::pair<const char*, int> kKeys[] = {
        {"VK_BACK", 0x08},     {"VK_TAB", 0x09},    {"VK_RETURN", 0x0D}, {"VK_ESCAPE", 0x1B},
        {"VK_SPACE", 0x20},    {"VK_PRIOR", 0x21},  {"VK_NEXT", 0x22},   {"VK_END", 0x23},
        {"VK_HOME", 0x24},     {"VK_LEFT", 0x25},   {"VK_UP", 0x26},     {"VK_RIGHT", 0x27},
        {"VK_DOWN", 0x28},     {"VK_INSERT", 0x2D}, {"VK_DELETE", 0x2E}, {"VK_ADD", 0x6B},
        {"VK_SUBTRACT", 0x6D}, {"VK_F1", 0x70},     {"VK_F2", 0x71},     {"VK_F3", 0x72},
        {"VK_F4", 0x73},       {"VK_F5", 0x74},     {"VK_F6", 0x75},     {"VK_F7", 0x76},
        {"VK_F8", 0x77},       {"VK_F9", 0x78},     {"VK_F10", 0x79},    {"VK_F11", 0x7A},
        {"VK_F12", 0x7B},
    };
    for (const auto& [keyName, code] : kKeys) {
        if (name == keyName) return code;
    }
    return -1;
}

bool ParseResourceScript(const std::string& text, ResourceScript& script, std::string& error) {
    // Drops whatever the caller's object held. If parsing fails later, the statements completed
    // before the error remain in it, so its content counts only when the result is true.
    script = ResourceScript{};
    std::vector<Token> tokens;
    // The whole text is split before any statement is parsed, so a broken string on the last line
    // is reported ahead of a wrong keyword on the first.
    if (!Tokenize(text, tokens, error)) return false;
    Parser parser(std::move(tokens));
    if (parser.Parse(script)) return true;
    error = parser.Error();
    return false;
}

} // namespace rescomp
