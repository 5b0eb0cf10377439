// The page as a browser's parser sees it: parsed with gumbo, an HTML5
// parser, and searched by tag, class and id, so that tests check the
// document's structure rather than its bytes.
#pragma once

#include <gumbo.h>

#include <string>
#include <string_view>
#include <vector>

class PageDom {
public:
    explicit PageDom(const std::string& html);
    ~PageDom();
    PageDom(const PageDom&) = delete;
    PageDom& operator=(const PageDom&) = delete;

    const GumboNode* root() const { return output_->root; }
    // Parse errors gumbo reports (unclosed or misnested elements).
    int error_count() const;

private:
    std::string html_;
    GumboOutput* output_;
};

// The element's tag name in lower case, for HTML and SVG elements alike.
std::string tag_name(const GumboNode* node);
// The value of attribute `name`, or "" when there is none.
std::string attribute(const GumboNode* node, std::string_view name);
// Whether the element has attribute `name`, with a value or without.
bool has_attribute(const GumboNode* node, std::string_view name);
// Whether the element's class attribute lists `class_name`.
bool has_class(const GumboNode* node, std::string_view class_name);
// The text of the element and everything in it, as textContent gives it.
std::string text_of(const GumboNode* node);

// Every element below `node` (in document order) with tag `tag` ("" any)
// and class `class_name` ("" any).
std::vector<const GumboNode*> find_all(const GumboNode* node, std::string_view tag,
                                       std::string_view class_name = "");
// The first of find_all, or nullptr.
const GumboNode* find_first(const GumboNode* node, std::string_view tag,
                            std::string_view class_name = "");
// The element with id `id`, or nullptr.
const GumboNode* find_by_id(const GumboNode* node, std::string_view id);
// The element children of `node` with tag `tag`.
std::vector<const GumboNode*> children(const GumboNode* node, std::string_view tag);
