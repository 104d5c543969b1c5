// Reading a description's lines into nodes.
//
// Sections:
//   [1] Attributes of a node
//   [2] Words of a line
//   [3] The tree of lines
#include "tools/service_files/description.hpp"

#include "platform/utf8.hpp"

#include <algorithm>
#include <cstddef>

// [1] Attributes of a node ------------------------------------------------------------------

const ATTRIBUTE *NODE::Attribute(const std::string &name, DISPLAY display) const
{
    // The name is noted even when the lookup finds nothing or only the other display's variant, so
    // CheckAllUsed does not reject a variant that this build has no use for. Repeated entries do
    // no harm, since only membership is tested.
    used.push_back(name);
    const ATTRIBUTE *plain = nullptr;
    for (const ATTRIBUTE &attribute : attributes)
    {
        if (attribute.name != name) continue;
        // A variant for the wanted display wins at once. The plain form is only remembered,
        // because the variant may stand later in the list.
        if (!attribute.anyDisplay && attribute.display == display) return &attribute;
        if (attribute.anyDisplay) plain = &attribute;
    }
    return plain;
}

void NODE::CheckAllUsed() const
{
    // Call this after the maker has asked for everything the keyword takes, or a valid attribute
    // is reported. Children are not visited, so a nested node needs its own call.
    for (const ATTRIBUTE &attribute : attributes)
        if (std::find(used.begin(), used.end(), attribute.name) == used.end())
            Fail(attribute, "'" + Keyword() + "' takes no attribute '" + attribute.name + "'");
}

bool WidenUtf8(const std::string &text, std::u16string &wide)
{
    wide.clear();
    std::size_t position = 0;
    char32_t c = 0;
    while (position < text.size())
    {
        // Each character must fit one char16_t, as no surrogate pairs are made. After a failure
        // wide holds the characters decoded so far.
        if (!platform::NextUtf8(text, position, c) || c > 0xFFFF) return false;
        wide += static_cast<char16_t>(c);
    }
    return true;
}

// [2] Words of a line -----------------------------------------------------------------------

namespace
{

// The resource keywords whose nested lines are raw text.
bool HasRawBlock(const std::string &keyword)
{
    return keyword == "help" || keyword == "bitmap" || keyword == "icon" || keyword == "mouse";
}

// Reads one line in a single pass; position is the cursor that the methods share and move forward.
// The strings are held by reference and must outlive the reader.
struct LINE_READER
{
    const std::string &file;
    int line;
    const std::string &text;
    std::size_t position;

    [[noreturn]] void Fail(const std::string &message) const { throw DESCRIPTION_ERROR(file, line, message); }

    bool AtEnd()
    {
        // The skipped spaces stay consumed, so a false result leaves position on the first
        // character of a word. A '#' inside quotes never gets here, because Quoted consumes it.
        while (position < text.size() && text[position] == ' ')
            ++position;
        return position >= text.size() || text[position] == '#';
    }

    void AppendHex(std::string &out)
    {
        // Testing the length first lets the loop read four characters without looking for the end.
        if (position + 4 > text.size()) Fail("\\u needs four hexadecimal digits");
        char32_t code = 0;
        for (int i = 0; i < 4; ++i)
        {
            const char c = text[position++];
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0) Fail("\\u needs four hexadecimal digits");
            // Each digit moves the earlier ones up one hexadecimal place: 00e9 gives 0, 0, 14 and
            // then 14 * 16 + 9 = 233.
            code = code * 16 + static_cast<char32_t>(digit);
        }
        platform::AppendUtf8(out, code);
    }

    // Pre: text[position] is the opening quote.
    std::string Quoted()
    {
        std::string out;
        ++position;
        while (position < text.size() && text[position] != '"')
        {
            char c = text[position++];
            if (c != '\\')
            {
                out += c;
                continue;
            }
            // A backslash as the last character leaves the quote open, which the check after the
            // loop reports.
            if (position >= text.size()) break;
            c = text[position++];
            switch (c)
            {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case 'u': AppendHex(out); break;
            default: Fail(std::string("unknown escape \\") + c);
            }
        }
        if (position >= text.size()) Fail("the quoted text is not closed");
        ++position;
        if (position < text.size() && text[position] != ' ') Fail("a quoted text must be followed by a space");
        return out;
    }

    std::string Bare()
    {
        const std::size_t start = position;
        while (position < text.size() && text[position] != ' ' && text[position] != '"' && text[position] != '#')
            ++position;
        // A quote may open an attribute's value, nowhere else inside a word.
        if (position < text.size() && text[position] == '"' && (position == start || text[position - 1] != '='))
            Fail("a quote inside a word");
        // For title="Hi" this returns title= and leaves position on the quote, where Read fetches
        // the value with Quoted. Read calls Bare only on a character that can start a word, so the
        // result is not empty and the loop in Read advances.
        return text.substr(start, position - start);
    }

    void Read(NODE &node)
    {
        while (!AtEnd())
        {
            if (text[position] == '"')
            {
                if (!node.attributes.empty()) Fail("a word after the attributes");
                node.words.push_back({Quoted(), true});
                continue;
            }
            const std::string word = Bare();
            // The first '=' divides the word: a=b=c is attribute a with the value b=c.
            const std::size_t equals = word.find('=');
            if (equals == std::string::npos)
            {
                if (!node.attributes.empty()) Fail("a word after the attributes: '" + word + "'");
                node.words.push_back({word, false});
                continue;
            }
            ATTRIBUTE attribute;
            attribute.line = line;
            attribute.name = word.substr(0, equals);
            const std::size_t at = attribute.name.find('@');
            if (at != std::string::npos)
            {
                // Copied before resize cuts it off: width@text=10 becomes the name width, limited
                // to DISPLAY::TEXT, with the value 10.
                const std::string display = attribute.name.substr(at + 1);
                attribute.name.resize(at);
                attribute.anyDisplay = false;
                if (display == "text")
                    attribute.display = DISPLAY::TEXT;
                else if (display == "graphics")
                    attribute.display = DISPLAY::GRAPHICS;
                else
                    Fail("unknown display '" + display + "' (text or graphics)");
            }
            // Tested after the display is cut off, so @text=5 fails just as =5 does.
            if (attribute.name.empty()) Fail("an attribute without a name");
            attribute.value = word.substr(equals + 1);
            // Only an opening quote may follow the '=' directly, so title="" is a valid empty
            // value while a bare title= is an error.
            if (attribute.value.empty() && position < text.size() && text[position] == '"')
            {
                attribute.value = Quoted();
                attribute.quoted = true;
            }
            else if (attribute.value.empty())
                Fail("attribute '" + attribute.name + "' has no value");
            // The plain form and one variant for each display may stand side by side; only a
            // second one of the same kind is a duplicate.
            for (const ATTRIBUTE &other : node.attributes)
                if (other.name == attribute.name && other.anyDisplay == attribute.anyDisplay &&
                    (attribute.anyDisplay || other.display == attribute.display))
                    Fail("attribute '" + attribute.name + "' given twice");
            node.attributes.push_back(attribute);
        }
    }
};

} // namespace

// [3] The tree of lines ---------------------------------------------------------------------

std::vector<std::unique_ptr<NODE>> ParseDescription(const std::string &file, const std::string &content)
{
    std::vector<std::unique_ptr<NODE>> resources;
    std::vector<NODE *> open; // the enclosing nodes of the next line, outermost first
    NODE *raw = nullptr;      // the resource whose raw block is being read
    int number = 0;
    std::size_t start = 0;
    while (start <= content.size())
    {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string text = content.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // Content ending in a newline leaves one empty piece after it, which is not a line and
        // must not become a raw paragraph break.
        if (end == content.size() && text.empty()) break;

        std::size_t column = 0;
        while (column < text.size() && text[column] == ' ')
            ++column;
        const bool blank = column == text.size();
        if (raw)
        {
            // Raw lines are taken before the comment test below, so an indented '#' line stays
            // part of the text.
            if (blank)
            {
                raw->rawLines.emplace_back(number, std::string());
                continue;
            }
            if (static_cast<int>(column) > raw->column)
            {
                if (text.find('\t') != std::string::npos) throw DESCRIPTION_ERROR(file, number, "a tab character");
                raw->rawLines.emplace_back(number, text);
                continue;
            }
            // A line in column 0, even a comment, ends the block and is then handled as an
            // ordinary line.
            raw = nullptr;
        }
        if (blank || text[column] == '#') continue;
        if (text.find('\t', 0) < column || (column < text.size() && text[column] == '\t'))
            throw DESCRIPTION_ERROR(file, number, "a tab in the indentation: indent with spaces");

        // The enclosing nodes of this line are those in columns left of it.
        while (!open.empty() && open.back()->column >= static_cast<int>(column))
        {
            // With nodes open in columns 0 and 4, a line in column 2 closes the 4, finds only the
            // 0 left of it and is refused. A line in column 4 closes its sibling and stops there.
            const NODE *closed = open.back();
            open.pop_back();
            if (closed->column == static_cast<int>(column)) break;
            if (open.empty() || open.back()->column < static_cast<int>(column))
                throw DESCRIPTION_ERROR(file, number, "the indentation matches no enclosing line");
        }

        auto node = std::make_unique<NODE>();
        node->file = file;
        node->line = number;
        node->column = static_cast<int>(column);
        LINE_READER reader{file, number, text, column};
        reader.Read(*node);

        if (node->words.empty())
        {
            // Attributes alone continue the object above, before its first child.
            if (open.empty()) throw DESCRIPTION_ERROR(file, number, "attributes without an object");
            // The loop above has closed everything not left of this line, so the innermost open
            // node is the object being continued.
            NODE *owner = open.back();
            if (!owner->children.empty())
                throw DESCRIPTION_ERROR(file, number, "attributes of an object must come before its children");
            for (ATTRIBUTE &attribute : node->attributes)
            {
                // Read compared only the attributes within this line, so those the owner already
                // has are checked here.
                for (const ATTRIBUTE &other : owner->attributes)
                    if (other.name == attribute.name && other.anyDisplay == attribute.anyDisplay &&
                        (attribute.anyDisplay || other.display == attribute.display))
                        throw DESCRIPTION_ERROR(file, number, "attribute '" + attribute.name + "' given twice");
                owner->attributes.push_back(attribute);
            }
            // The temporary node is dropped and never enters open, so its column plays no part in
            // placing later lines.
            continue;
        }
        if (node->words[0].quoted) throw DESCRIPTION_ERROR(file, number, "a line must start with a keyword");

        // The plain pointer is taken before ownership moves into the tree. It stays valid when the
        // vectors grow, because they hold pointers and the node itself does not move.
        NODE *made = node.get();
        if (open.empty())
        {
            // This can only fail before the first resource: after that, the outermost open node is
            // in column 0 and encloses every indented line.
            if (column != 0) throw DESCRIPTION_ERROR(file, number, "a resource must start in column 0");
            resources.push_back(std::move(node));
            if (HasRawBlock(made->Keyword())) raw = made;
        }
        else
            open.back()->children.push_back(std::move(node));
        open.push_back(made);
    }
    // Trailing blank lines of a raw block are no paragraphs.
    for (const auto &resource : resources)
        while (!resource->rawLines.empty() && resource->rawLines.back().second.empty())
            resource->rawLines.pop_back();
    return resources;
}
