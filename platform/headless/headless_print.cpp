// Printing on the headless backend: the pages of a job written to files.
#include <optional>

#include "platform/core/print_files.h"
#include "platform/headless/headless_backend.h"

namespace headless {

namespace {

// The page a job draws on, with its text lines kept for the record.
class RecordedPage : public platform::PrintPage {
  public:
    // Holds the page by reference, so the page must outlive this wrapper. Drawing passes straight
    // through, and text is copied on the way.
    explicit RecordedPage(platform::PrintPage& page) : page_(page) {}
    const platform::PrinterFacts& Facts() const override { return page_.Facts(); }
    std::int32_t TextLineHeight() override { return page_.TextLineHeight(); }
    void DrawTextLine(std::int32_t x, std::int32_t y, const std::string& text) override {
        // The break goes in front of a line, not after it: "A" then "B" gives "A\nB" with nothing
        // trailing.
        if (!lines.empty()) lines += '\n';
        lines += text;
        page_.DrawTextLine(x, y, text);
    }
    bool DrawBand(std::int32_t x, std::int32_t y, const platform::Surface& band,
                  std::int32_t rows) override {
        return page_.DrawBand(x, y, band, rows);
    }

    // The page's text lines, one a line.
    std::string lines;

  private:
    platform::PrintPage& page_;
};

bool EndsWithPdf(const std::string& path) {
    // Keeps size() - 4 from wrapping round on a path such as "a". The fold below lets "OUT.PDF"
    // match as well.
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == ".pdf";
}

}  // namespace

HeadlessBackend::Printer HeadlessBackend::DefaultPrinter() {
    Printer printer;
    printer.facts.deviceName = "Headless printer";
    printer.facts.driverName = "page files";
    printer.facts.dpiX = 300;
    printer.facts.dpiY = 300;
    // 8.5 x 300 = 2550 and 11 x 300 = 3300 dots, so a change of dpiX or dpiY needs these changed
    // with it.
    printer.facts.width = 2550;
    printer.facts.height = 3300;
    printer.facts.colour = true;
    return printer;
}

bool HeadlessBackend::RunPrintJob(ui::Printout& printout, bool preview, ui::Window*) {
    Entry entry;
    entry.kind = Shown::Chooser;
    entry.text = "print";
    entry.caption = preview ? "Print Preview" : "Print";
    // The index the entry is about to get. It is recorded with answer 0, which reads as cancelled,
    // and is replaced once a path is known.
    const std::size_t at = record_.Entries().size();
    record_.Add(entry);
    std::optional<FileAnswer> answer = script_.TakeFiles();
    if (!answer || answer->paths.empty() || answer->paths.front().empty()) return false;
    entry.answer = 1;
    record_.Replace(at, entry);
    const std::string& path = answer->paths.front();

    platform::PageFiles files(path, printer_.pdf || EndsWithPdf(path), printer_.facts);
    ui::PrintInfo info;
    info.preview = preview;
    info.device = &files.Page();
    const bool prepared = printout.OnPreparePrinting(info);
    info.device = nullptr;
    // EndJob does not exist yet, so a refused preparation returns without a call of OnEndPrinting.
    if (!prepared) return false;
    // The job ends as it began, whatever stops it.
    struct EndJob {
        ui::Printout& printout;
        ui::PrintInfo& info;
        ~EndJob() { printout.OnEndPrinting(info); }
    };
    bool ok = true;
    {
        // Made before OnBeginPrinting, so OnEndPrinting runs even when that call or OnPrint
        // throws. The block closes before Finish, which puts OnEndPrinting ahead of it.
        EndJob end{printout, info};
        RecordedPage device(files.Page());
        printout.OnBeginPrinting(device, info);
        for (int page = info.minPage; ok && page <= info.maxPage; ++page) {
            info.currentPage = page;
            // A new wrapper for each page, so that lines holds the text of this page alone.
            RecordedPage recorded(files.Page());
            ok = files.StartPage(page);
            ok = ok && printout.OnPrint(recorded, info);
            // EndPage stands first in the condition, so it is called even when StartPage or
            // OnPrint failed. The failed page is still recorded, with answer 0, and then the loop
            // stops.
            ok = files.EndPage() && ok;
            Entry printed;
            printed.kind = Shown::Printed;
            printed.id = page;
            printed.caption = files.PagePath(page);
            printed.text = recorded.lines;
            printed.answer = ok ? 1 : 0;
            record_.Add(printed);
        }
    }
    // Finish also stands first, so it runs after a failed page too.
    return files.Finish() && ok;
}

void HeadlessBackend::RunPrintSetup(ui::Window*) {
    Entry entry;
    entry.kind = Shown::Chooser;
    entry.text = "print-setup";
    entry.caption = "Print Setup";
    entry.answer = 1;
    record_.Add(entry);
}

}  // namespace headless
