// The page as people who cannot see its colours, hover or print its
// backgrounds meet it, in headless Chromium: axe-core's WCAG 2.1 A and AA
// rules find nothing on the sample's page and on twenty years' at 1280 and
// 400 px in either scheme; the charts' shades, as the browser computes
// them, stand apart from the background and from each other by WCAG's
// contrast ratio; and printed as a browser prints by default (no
// background graphics) while the screen is dark, the keys' swatches show
// the light scheme's shades on paper, as poppler renders the PDF. Each
// test is skipped, with its reason, where Chromium, node, axe-core (from
// npm, by tools/bootstrap ci) or poppler-utils is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "html/browser_run.h"

namespace {

constexpr const char* kAxeScript =
    BATTREP_SOURCE_DIR "/tests/html/browser/node_modules/axe-core/axe.min.js";

struct Rgb {
    int r, g, b;
};

// The colour of a computed "rgb(3, 39, 74)".
Rgb rgb_of(const std::string& text)
{
    Rgb colour = {-1, -1, -1};
    std::sscanf(text.c_str(), "rgb(%d, %d, %d)", &colour.r, &colour.g, &colour.b);
    return colour;
}

// WCAG's relative luminance and contrast ratio, from its definition.
double luminance(const Rgb& colour)
{
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

double contrast(const Rgb& a, const Rgb& b)
{
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// The quoted strings of JSON `json` from `from` on: the `count` after the
// key `key`, one when it holds a string, its items when an array.
std::vector<std::string> json_strings(const std::string& json, std::size_t from,
                                      const std::string& key, std::size_t count = 1)
{
    std::vector<std::string> strings;
    std::size_t at = json.find("\"" + key + "\":", from);
    if (at == std::string::npos)
        return strings;
    at += key.size() + 3;
    while (strings.size() < count) {
        const std::size_t open = json.find('"', at);
        const std::size_t close = json.find('"', open + 1);
        if (open == std::string::npos || close == std::string::npos)
            break;
        strings.push_back(json.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    return strings;
}

using HtmlBrowserAccessTest = BrowserPageTest;

// Every chart shade at 3:1 or more against the background, running against
// serial use too, and the main average line against its band, in the light
// and the dark scheme.
TEST_F(HtmlBrowserAccessTest, ShadesStandApartInBothSchemes)
{
    write_sample_page();
    const std::string json = measured(chromium, sandbox, "page.html", 1280, false);
    for (const char* scheme : {"light", "dark"}) {
        SCOPED_TRACE(scheme);
        const std::size_t from = json.find("\"" + std::string(scheme) + "\":{\"background\"");
        ASSERT_NE(from, std::string::npos) << json;
        auto colour = [&](const char* key) { return rgb_of(json_strings(json, from, key)[0]); };
        const Rgb background = colour("background");
        const std::vector<std::string> heat = json_strings(json, from, "heat", 5);
        ASSERT_EQ(heat.size(), 5u) << json;
        struct Pair {
            const char* what;
            Rgb a, b;
        };
        std::vector<Pair> pairs = {
            {"idle", colour("idle"), background},
            {"running", colour("running"), background},
            {"serial use", colour("serial"), background},
            {"running against serial use", colour("running"), colour("serial")},
            {"main battery band", colour("mainBand"), background},
            {"main battery averages against the band", colour("mainLine"), colour("mainBand")},
            {"sub battery band", colour("subBand"), background},
            {"sub battery averages against the band", colour("subLine"), colour("subBand")},
        };
        for (std::size_t shade = 0; shade < heat.size(); ++shade)
            pairs.push_back(
                {"a heat-map step against an empty day", rgb_of(heat[shade]), background});
        for (const Pair& pair : pairs)
            EXPECT_GE(contrast(pair.a, pair.b), 3.0) << pair.what << "\n" << json;
        // The heat map's steps grow away from the background, step by step.
        for (std::size_t shade = 1; shade < heat.size(); ++shade)
            EXPECT_GT(contrast(rgb_of(heat[shade]), background),
                      contrast(rgb_of(heat[shade - 1]), background))
                << heat[shade];
    }
}

// A word of a PDF page as pdftotext -bbox gives it, in points from the
// page's top left.
struct PdfWord {
    int page;  // from 1
    double left, top, right, bottom;
    std::string text;
};

std::vector<PdfWord> pdf_words(const std::string& bbox_html)
{
    std::vector<PdfWord> words;
    int page = 0;
    for (std::size_t at = 0; (at = bbox_html.find('<', at)) != std::string::npos; ++at) {
        if (bbox_html.compare(at, 6, "<page ") == 0)
            ++page;
        if (bbox_html.compare(at, 6, "<word ") != 0)
            continue;
        PdfWord word = {page, 0, 0, 0, 0, ""};
        std::sscanf(bbox_html.c_str() + at,
                    "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &word.left,
                    &word.top, &word.right, &word.bottom);
        const std::size_t text = bbox_html.find('>', at) + 1;
        word.text = bbox_html.substr(text, bbox_html.find('<', text) - text);
        words.push_back(word);
    }
    return words;
}

// A page rendered to a PPM picture by pdftoppm: its size and its pixels.
struct Picture {
    int width = 0, height = 0;
    std::string pixels;  // RGB, a byte each

    Rgb at(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {static_cast<unsigned char>(pixels[i]), static_cast<unsigned char>(pixels[i + 1]),
                static_cast<unsigned char>(pixels[i + 2])};
    }
};

Picture picture_of(const std::string& ppm)
{
    Picture picture;
    std::istringstream header(ppm);
    std::string magic;
    int most = 0;
    header >> magic >> picture.width >> picture.height >> most;
    const auto start = static_cast<std::size_t>(header.tellg()) + 1;
    if (magic == "P6" && most == 255)
        picture.pixels = ppm.substr(start);
    EXPECT_EQ(picture.pixels.size(), std::size_t(picture.width) * picture.height * 3);
    return picture;
}

// Pixels of `picture` in the band from `top` to `bottom` within 12 of
// `colour` in each channel.
int pixels_near(const Picture& picture, int top, int bottom, const Rgb& colour)
{
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, picture.height); ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Rgb pixel = picture.at(x, y);
            count += std::abs(pixel.r - colour.r) <= 12 && std::abs(pixel.g - colour.g) <= 12 &&
                     std::abs(pixel.b - colour.b) <= 12;
        }
    return count;
}

// Printed on A4 without background graphics while the screen is dark: the
// battery section starts on the summary's page; the page of the keys shows
// the light scheme's key text, and on the line of each key every swatch's
// shade, as the light scheme paints it; no link prints.
TEST_F(HtmlBrowserAccessTest, KeysPrintWithoutBackgroundGraphics)
{
    if (find_program("pdftoppm").empty() || find_program("pdftotext").empty())
        GTEST_SKIP() << "poppler-utils (pdftoppm, pdftotext) is not installed";
    write_sample_page();
    measured(chromium, sandbox, "page.html", 1280, true);
    const std::string pdf = sandbox.path("page.html.plain.pdf");
    ASSERT_TRUE(file_text(pdf).starts_with("%PDF-"));
    output_of("pdftotext -bbox '" + pdf + "' '" + sandbox.path("words.html") + "'");
    const std::vector<PdfWord> words = pdf_words(file_text(sandbox.path("words.html")));
    const PdfWord* heat_key = nullptr;  // "hours" of the key's "running hours"
    const PdfWord* slot_key = nullptr;  // "idle"
    bool light_text = false, dark_text = false, link = false;
    int summary_page = 0, battery_page = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].text == "Summary" && !summary_page)
            summary_page = words[i].page;
        if (i > 0 && words[i].text == "volts" && words[i - 1].text == "Battery" && !battery_page)
            battery_page = words[i].page;
        if (i > 0 && words[i].text == "hours" && words[i - 1].text == "running" && !heat_key)
            heat_key = &words[i];
        if (words[i].text == "idle" && !slot_key)
            slot_key = &words[i];
        light_text |= words[i].text == "darker";
        dark_text |= words[i].text == "lighter";
        link |= words[i].text == "Download";
    }
    ASSERT_NE(heat_key, nullptr);
    ASSERT_NE(slot_key, nullptr);
    EXPECT_TRUE(light_text && !dark_text) << "the key names the light scheme's shades";
    EXPECT_FALSE(link);
    EXPECT_EQ(summary_page, 1);
    EXPECT_EQ(battery_page, 1) << "the battery section shares the summary's page";
    ASSERT_EQ(heat_key->page, slot_key->page);

    // At 144 dpi, two pixels a point.
    const std::string rendered = sandbox.path("keys");
    output_of("pdftoppm -r 144 -f " + std::to_string(heat_key->page) + " -l " +
              std::to_string(heat_key->page) + " -singlefile '" + pdf + "' '" + rendered + "'");
    const Picture picture = picture_of(file_text(rendered + ".ppm"));
    ASSERT_GT(picture.width, 0);
    struct Swatch {
        const PdfWord* key;
        Rgb shade;
        int least;  // pixels: a swatch's inside, or an idle one's outline
    };
    const Swatch swatches[] = {
        {heat_key, {0x4a, 0x94, 0xdf}, 100}, {heat_key, {0x22, 0x71, 0xc1}, 100},
        {heat_key, {0x16, 0x52, 0x98}, 100}, {heat_key, {0x0d, 0x36, 0x71}, 100},
        {heat_key, {0x06, 0x1e, 0x47}, 100}, {slot_key, {0x03, 0x27, 0x4a}, 100},
        {slot_key, {0xd0, 0x63, 0x00}, 100}, {slot_key, {0x8c, 0x8c, 0x8c}, 10},
    };
    for (const Swatch& swatch : swatches) {
        SCOPED_TRACE(std::to_string(swatch.shade.r) + "," + std::to_string(swatch.shade.g) + "," +
                     std::to_string(swatch.shade.b));
        const int middle = static_cast<int>(swatch.key->top + swatch.key->bottom);  // 2 px a point
        EXPECT_GE(pixels_near(picture, middle - 10, middle + 10, swatch.shade), swatch.least);
    }
}

// axe-core's findings on the page at 1280 and 400 px in either scheme: none.
void expect_no_violation(const std::string& chromium, const Sandbox& sandbox)
{
    const std::string json = output_of(
        "timeout 300 node '" BATTREP_SOURCE_DIR "/tests/html/axe_page.mjs' '" + chromium + "' '" +
        sandbox.path("profile-axe") + "' '" + sandbox.path("page.html") + "' '" + kAxeScript + "'");
    ASSERT_NE(json.find("\"runs\":["), std::string::npos) << json;
    for (const char* run : {"{\"width\":1280,\"scheme\":\"light\",\"violations\":[]}",
                            "{\"width\":1280,\"scheme\":\"dark\",\"violations\":[]}",
                            "{\"width\":400,\"scheme\":\"light\",\"violations\":[]}",
                            "{\"width\":400,\"scheme\":\"dark\",\"violations\":[]}"})
        EXPECT_NE(json.find(run), std::string::npos) << run << "\n" << json;
}

class HtmlAxeTest : public HtmlBrowserAccessTest {
protected:
    void SetUp() override
    {
        HtmlBrowserAccessTest::SetUp();
        if (!IsSkipped() && !std::filesystem::exists(kAxeScript))
            GTEST_SKIP() << "axe-core is not installed (tools/bootstrap ci installs it from npm)";
    }
};

TEST_F(HtmlAxeTest, SamplePageHasNoViolation)
{
    write_sample_page();
    expect_no_violation(chromium, sandbox);
}

TEST_F(HtmlAxeTest, TwentyYearsPageHasNoViolation)
{
    write_twenty_years_page();
    expect_no_violation(chromium, sandbox);
}

}  // namespace
