/*
 * Writes the summary's account of the logs as HTML, straight to the output. put_log_term chooses
 * between a bare path and an ordered list with one item per log, while put_log_overlap_warnings
 * takes its pairs from overlaps_of and looks both logs up by index in the same span. Paths go
 * through put_log_path, so they are escaped in one place.
 */
#include "html/page_logs.h"

#include "html/html_text.h"

namespace {

void put_log_path(Output& out, std::string_view path)
{
    // The direction is fixed so that a path with right-to-left characters still reads from its
    // root onward.
    put_text(out, "<code class=\"log-path\" dir=\"ltr\">");
    put_escaped(out, path);
    put_text(out, "</code>");
}

// One log of several, as a line of the list.
void put_log_item(Output& out, const SeriesLog& log)
{
    put_text(out, "<li>");
    put_log_path(out, log.path);
    // Without records there are no first and last dates to print, so the item is closed here.
    if (log.records == 0) {
        put_text(out, " 記録なし <span class=\"en\" lang=\"en\">no records</span></li>\n");
        return;
    }
    put_text(out, " ");
    put_dates(out, log.first.date, log.last.date);
    put_text(out, ", ");
    put_number(out, static_cast<std::int64_t>(log.records));
    put_text(out, " 記録 <span class=\"en\" lang=\"en\">records</span>");
    if (log.shared > 0) {
        put_text(out, " (前のログと重複する ");
        put_number(out, static_cast<std::int64_t>(log.shared));
        put_text(out, " 記録は 1 回だけ <span class=\"en\" lang=\"en\">");
        put_number(out, static_cast<std::int64_t>(log.shared));
        put_text(out, " shared with the logs before, counted once</span>)");
    }
    put_text(out, "</li>\n");
}

}  // namespace

void put_log_term(Output& out, std::string_view log_path, std::span<const SeriesLog> logs)
{
    // No entries in logs means that the page has a single log, and log_path is used only then.
    if (logs.empty()) {
        put_term(out, "ログ", "Log");
        put_log_path(out, log_path);
        put_text(out, "</dd>\n");
        return;
    }
    put_term(out, "ログ", "Logs");
    put_text(out, "<ol class=\"log-files\">\n");
    for (const SeriesLog& log : logs)
        put_log_item(out, log);
    put_text(out, "</ol></dd>\n");
}

void put_log_overlap_warnings(Output& out, std::span<const SeriesLog> logs)
{
    for (const LogOverlap& overlap : overlaps_of(logs)) {
        put_text(out, "<p class=\"warning\">ログ ");
        put_log_path(out, logs[overlap.earlier].path);
        put_text(out, " と ");
        put_log_path(out, logs[overlap.later].path);
        put_text(out, " は ");
        put_dates(out, overlap.from, overlap.to);
        put_text(out, " の日付が重なり、記録が異なります。どちらの記録も数えています。"
                      "<span class=\"en\" lang=\"en\">These two logs overlap from ");
        put_date(out, overlap.from);
        put_text(out, " to ");
        put_date(out, overlap.to);
        put_text(out, " with records that differ; the records of both are counted.</span></p>\n");
    }
}
