// The page writer and its escaping on any log bytes and any path bytes. The
// input is the window (two bytes: the start hour and the hours after it,
// odd for an interval of 5), the path's length (one byte), the path, then
// the log (its first 16 records). The page must parse without a single fault under the HTML5
// parser the tests use, and the path must reach it only as text: the page
// with the input's path has the elements and attributes, in order, that the
// same page with a plain path has.
#include <gumbo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "history/battery_history.h"
#include "html/page.h"
#include "log/day_list.h"
#include "log/record.h"
#include "platform/output.h"
#include "settings/window.h"

namespace {

// A page costs the parser time by its days and columns: a few days show
// every part of it.
constexpr std::size_t kMostRecords = 16;

[[noreturn]] void fail(const std::string& what, const std::string& page)
{
    std::fprintf(stderr, "%s\n--- page ---\n%s\n", what.c_str(), page.c_str());
    std::abort();
}

// The days and the battery history of a log, as battrep-html reads them.
struct LogFigures {
    DayList days;
    BatteryHistory history = empty_history({});
};

std::string page_of(std::string_view path, const WindowSettings& window, const LogFigures& log)
{
    static Output out;  // a large buffer, kept off the stack
    std::string page;
    capture_output(out, &page);
    write_document(out, {path, window, log.days, log.history});
    flush_output(out);
    return page;
}

// The page's elements with their attributes' names, in document order:
// what markup the page holds, its texts and attribute values left out.
void add_markup(const GumboNode* node, std::string& markup)
{
    if (node->type != GUMBO_NODE_ELEMENT)
        return;
    const GumboElement& element = node->v.element;
    GumboStringPiece tag = element.original_tag;
    gumbo_tag_from_original_text(&tag);
    markup += "<" + std::string(tag.data, tag.length);
    for (unsigned i = 0; i < element.attributes.length; ++i)
        markup +=
            std::string(" ") + static_cast<const GumboAttribute*>(element.attributes.data[i])->name;
    markup += ">";
    for (unsigned i = 0; i < element.children.length; ++i)
        add_markup(static_cast<const GumboNode*>(element.children.data[i]), markup);
    markup += "</>";
}

// The page's markup; a parse fault ends the run.
std::string markup_of(const std::string& page)
{
    GumboOutput* parsed = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
    const bool faulty = parsed->errors.length != 0;
    std::string markup;
    add_markup(parsed->root, markup);
    gumbo_destroy_output(&kGumboDefaultOptions, parsed);
    if (faulty)
        fail("the parser found faults in the page", page);
    return markup;
}

// The markup of the page of the same days with a plain path. It depends on
// the window and the log alone, so it is kept for the next input, which
// often differs in its path only.
const std::string& plain_markup(const std::string& window_and_log, const WindowSettings& window,
                                const LogFigures& log)
{
    static std::string last_input, last_markup;
    if (window_and_log != last_input || last_markup.empty()) {
        last_markup = markup_of(page_of("c:\\battlog.log", window, log));
        last_input = window_and_log;
    }
    return last_markup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const int start = data[0] % 24;
    const int end = start + data[1] % (24 - start);
    const WindowSettings window = window_of(start, end, data[1] & 1 ? 5 : 1);
    const std::size_t path_size = std::min<std::size_t>(data[2], size - 3);
    const std::string_view path(reinterpret_cast<const char*>(data + 3), path_size);
    const std::uint8_t* log = data + 3 + path_size;
    const std::size_t records = std::min((size - 3 - path_size) / kLogRecordSize, kMostRecords);

    LogFigures figures;
    DayFolder folder;
    merge_log_records(folder, log, records, column_table(window));
    figures.days = std::move(folder.list);
    RecordFold fold = history_fold(figures.history);
    fold.take(0, log, records);
    const std::string page = page_of(path, window, figures);
    if (markup_of(page) !=
        plain_markup(std::string(reinterpret_cast<const char*>(data), 2) +
                         std::string(reinterpret_cast<const char*>(log), records * kLogRecordSize),
                     window, figures))
        fail("the path changed the page's markup", page);
    return 0;
}
