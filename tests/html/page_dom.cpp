/*
 * Parses a page once with gumbo and answers questions about the resulting tree. The queries take
 * raw node pointers, usually starting from root(), and return pointers into the same tree, so the
 * PageDom must outlive every node taken from it. Searches by tag, class and id all go through one
 * recursive walk over element nodes, which relies on tag_name and has_class for matching. Strings
 * are returned as copies.
 */
#include "html/page_dom.h"

#include <algorithm>
#include <cctype>
#include <sstream>

// The tree keeps pointers into the source text, so the parse runs on the member copy, not on the
// argument. html_ must stay declared before output_, as members are initialised in that order.
PageDom::PageDom(const std::string& html) : html_(html), output_(gumbo_parse(html_.c_str())) {}

PageDom::~PageDom() { gumbo_destroy_output(&kGumboDefaultOptions, output_); }

int PageDom::error_count() const { return static_cast<int>(output_->errors.length); }

std::string tag_name(const GumboNode* node)
{
    if (node->type != GUMBO_NODE_ELEMENT)
        return "";
    const GumboElement& element = node->v.element;
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return gumbo_normalized_tagname(element.tag);
    // An element gumbo has no tag for (most of SVG's): its name as written.
    GumboStringPiece name = element.original_tag;
    // Narrows the piece from the whole tag to its name: "<linearGradient id='a'>" becomes
    // "linearGradient", lowered below to "lineargradient".
    gumbo_tag_from_original_text(&name);
    std::string text(name.data, name.length);
    // Taking unsigned char keeps bytes above 0x7F from reaching tolower as negative values, which
    // is undefined.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string attribute(const GumboNode* node, std::string_view name)
{
    if (node->type != GUMBO_NODE_ELEMENT)
        return "";
    // gumbo needs a terminated string, which a string_view does not promise.
    const GumboAttribute* found =
        gumbo_get_attribute(&node->v.element.attributes, std::string(name).c_str());
    return found ? found->value : "";
}

bool has_attribute(const GumboNode* node, std::string_view name)
{
    return node->type == GUMBO_NODE_ELEMENT &&
           gumbo_get_attribute(&node->v.element.attributes, std::string(name).c_str()) != nullptr;
}

bool has_class(const GumboNode* node, std::string_view class_name)
{
    // Splitting on whitespace compares whole names: "day-row wide" lists "day-row" but not "day".
    std::istringstream classes(attribute(node, "class"));
    std::string listed;
    while (classes >> listed)
        if (listed == class_name)
            return true;
    return false;
}

std::string text_of(const GumboNode* node)
{
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
        node->type == GUMBO_NODE_CDATA)
        return node->v.text.text;
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT)
        return "";
    // Elements and the document keep their children in different union members, so the type picks
    // which one to read.
    const GumboVector& nodes =
        node->type == GUMBO_NODE_ELEMENT ? node->v.element.children : node->v.document.children;
    std::string text;
    for (unsigned i = 0; i < nodes.length; ++i)
        text += text_of(static_cast<const GumboNode*>(nodes.data[i]));
    return text;
}

namespace {

void collect(const GumboNode* node, std::string_view tag, std::string_view class_name,
             std::vector<const GumboNode*>& found)
{
    if (node->type != GUMBO_NODE_ELEMENT)
        return;
    const GumboVector& nodes = node->v.element.children;
    for (unsigned i = 0; i < nodes.length; ++i) {
        const GumboNode* child = static_cast<const GumboNode*>(nodes.data[i]);
        if (child->type != GUMBO_NODE_ELEMENT)
            continue;
        if ((tag.empty() || tag_name(child) == tag) &&
            (class_name.empty() || has_class(child, class_name)))
            found.push_back(child);
        // Adding a child before descending gives document order, and descending into matches too
        // finds nested ones.
        collect(child, tag, class_name, found);
    }
}

}  // namespace

std::vector<const GumboNode*> find_all(const GumboNode* node, std::string_view tag,
                                       std::string_view class_name)
{
    std::vector<const GumboNode*> found;
    collect(node, tag, class_name, found);
    return found;
}

const GumboNode* find_first(const GumboNode* node, std::string_view tag,
                            std::string_view class_name)
{
    std::vector<const GumboNode*> found = find_all(node, tag, class_name);
    return found.empty() ? nullptr : found.front();
}

const GumboNode* find_by_id(const GumboNode* node, std::string_view id)
{
    // The empty tag selects every element below node; node itself is not tested.
    for (const GumboNode* element : find_all(node, ""))
        if (attribute(element, "id") == id)
            return element;
    return nullptr;
}

std::vector<const GumboNode*> children(const GumboNode* node, std::string_view tag)
{
    std::vector<const GumboNode*> found;
    // Read without a type check, so node must be an element. Unlike in find_all, an empty tag is
    // no wildcard here.
    const GumboVector& nodes = node->v.element.children;
    for (unsigned i = 0; i < nodes.length; ++i) {
        const GumboNode* child = static_cast<const GumboNode*>(nodes.data[i]);
        if (child->type == GUMBO_NODE_ELEMENT && tag_name(child) == tag)
            found.push_back(child);
    }
    return found;
}
