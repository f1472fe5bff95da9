/*
 * Turns pugixml documents into record text and back, as the untyped layer under the templates that
 * walk a record's fields. When writing, StartDocument makes the declaration and root,
 * AppendElement, SetText and MarkNil fill it, and Finish turns it into a string. When reading,
 * ParseDocument checks the shape around the root, and TextOf or ExpectElementsOnly checks an
 * element before its content is used. Refusals go through Fail, which throws RecordError with the
 * element's path in front.
 */
#include "engine/storage/XmlRecord.h"

namespace engine::xmlrecord {
namespace {

constexpr const char* kNil = "xsi:nil";

// Without parse_eol, so a carriage return in a text reads back as written;
// parse_ws_pcdata_single keeps a text that is only white space; parse_fragment
// keeps text outside the root, which is then refused.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute |
                                   pugi::parse_ws_pcdata_single | pugi::parse_fragment;

bool IsBlank(const char* s) {
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
    return true;
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

} // namespace

void Fail(const Path& path, const std::string& what) { throw RecordError(path.str() + ": " + what); }

pugi::xml_node StartDocument(pugi::xml_document& doc, const std::string& rootName) {
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(rootName.c_str());
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    return root;
}

std::string Finish(const pugi::xml_document& doc) {
    StringWriter w;
    // pugixml ends an indented document with a line break, which the loop below removes so that
    // the text ends with the root element.
    doc.save(w, "  ", pugi::format_indent, pugi::encoding_utf8);
    while (!w.out.empty() && w.out.back() == '\n') w.out.pop_back();
    return std::move(w.out);
}

pugi::xml_node ParseDocument(pugi::xml_document& doc, std::string_view text, const std::string& rootName) {
    Path root{nullptr, rootName};
    if (text.empty()) Fail(root, "the text is empty");
    // load_buffer copies the text, so the view may end before the document does; the returned
    // node, though, is a handle into doc and is valid only while doc lives.
    pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    if (!res) Fail(root, std::string("not XML: ") + res.description() + " at offset " + std::to_string(res.offset));
    pugi::xml_node found;
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element) {
            // With parse_fragment pugixml accepts several top-level elements, or none, so this
            // loop and the check after it must refuse both.
            if (found) Fail(root, "more than one root element");
            found = n;
        } else if ((n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) && !IsBlank(n.value())) {
            Fail(root, "text outside the root element");
        }
    }
    if (!found) Fail(root, "no root element");
    if (rootName != found.name()) Fail(root, "the root element is '" + std::string(found.name()) + "'");
    return found;
}

pugi::xml_node AppendElement(pugi::xml_node parent, std::string_view name) {
    return parent.append_child(std::string(name).c_str());
}

// Read and write refuse the same texts: a record that reads must write again, or its slot
// would fail every later save.
void CheckCharacters(std::string_view text, const Path& path) {
    for (char c : text) {
        // Where char is signed, the bytes of non-ASCII UTF-8 are negative and would pass for
        // control characters: 0xC3 would compare as -61.
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r')
            Fail(path, "holds control character " + std::to_string(u) + ", which XML cannot carry");
    }
}

void SetText(pugi::xml_node element, std::string_view text, const Path& path) {
    CheckCharacters(text, path);
    // An element without a text child is written as an empty tag, and TextOf reads it back as an
    // empty string.
    if (text.empty()) return;
    // set_value takes a zero-terminated string; CheckCharacters has already refused a zero byte,
    // so the text cannot be cut short here.
    element.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
}

void MarkNil(pugi::xml_node element) { element.append_attribute(kNil) = "true"; }

bool IsNil(pugi::xml_node element) {
    std::string_view v = element.attribute(kNil).value();
    return v == "true" || v == "1";
}

std::string TextOf(pugi::xml_node element, const Path& path) {
    std::string out;
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
        switch (n.type()) {
        case pugi::node_pcdata:
        // One value may come in several nodes: a text a followed by a CDATA section b reads as ab.
        case pugi::node_cdata: out += n.value(); break;
        case pugi::node_element: Fail(path, "holds elements where a value was expected");
        default: break; // comments and processing instructions
        }
    }
    CheckCharacters(out, path);
    return out;
}

void ExpectElementsOnly(pugi::xml_node element, const Path& path) {
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling())
        if ((n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) && !IsBlank(n.value()))
            Fail(path, "holds text where elements were expected");
}

bool ParseBool(std::string_view text, bool& out) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    // Case matters: True is refused, while a 1 with a line break after it is true. On refusal out
    // keeps its value.
    if (text == "true" || text == "1") out = true;
    else if (text == "false" || text == "0") out = false;
    else return false;
    return true;
}

} // namespace engine::xmlrecord
