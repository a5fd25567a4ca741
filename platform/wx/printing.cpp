// Printing on wx: the toolkit's printer dialog, preview window and page
// set-up, with the program's pages drawn on the printer's (or the
// preview's) device context in printer pixels.
#include "platform/ui/printing.h"

#include <wx/app.h>
#include <wx/dc.h>
#include <wx/evtloop.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/wx/peer.h"
#include "platform/wx/surface_bitmap.h"
#include "platform/wx/wx_backend_impl.h"
#include "platform/wx/wx_text.h"

namespace wxui {

namespace {

// The printer and paper chosen last, shared by the print dialog, the preview
// and the page set-up, as long as the program runs.
wxPrintData& SharedPrintData() {
    static wxPrintData data;
    return data;
}

constexpr double kHeaderPoints = 10.0;

// The page of one wxPrintout call: its device context scaled so that one
// unit is one printer pixel, also when a preview draws it smaller.
class WxPrintPage : public platform::PrintPage {
  public:
    // data: the printer chosen for the job, as the print dialog left it.
    WxPrintPage(wxPrintout& printout, const wxPrintData& data) : dc_(printout.GetDC()) {
        int w = 0;
        int h = 0;
        printout.GetPageSizePixels(&w, &h);
        int dpiX = 0;
        int dpiY = 0;
        printout.GetPPIPrinter(&dpiX, &dpiY);
        facts_.width = w;
        facts_.height = h;
        facts_.dpiX = dpiX > 0 ? dpiX : 72;
        facts_.dpiY = dpiY > 0 ? dpiY : 72;
        const wxString printer = data.GetPrinterName();
        facts_.deviceName = printer.empty() ? std::string("default printer") : FromWx(printer);
        facts_.driverName = printout.IsPreview() ? "wxWidgets preview" : "wxWidgets printing";
        facts_.colour = data.GetColour();
        if (dc_ != nullptr && w > 0 && h > 0) {
            const wxSize size = dc_->GetSize();
            dc_->SetUserScale(static_cast<double>(size.x) / w, static_cast<double>(size.y) / h);
            dc_->SetDeviceOrigin(0, 0);
        }
    }

    const platform::PrinterFacts& Facts() const override { return facts_; }

    std::int32_t TextLineHeight() override {
        if (dc_ == nullptr) return 0;
        SelectHeaderFont();
        wxCoord w = 0;
        wxCoord h = 0;
        wxCoord descent = 0;
        wxCoord leading = 0;
        dc_->GetTextExtent("X", &w, &h, &descent, &leading);
        return static_cast<std::int32_t>(h + leading + 2);
    }

    void DrawTextLine(std::int32_t x, std::int32_t y, const std::string& text) override {
        if (dc_ == nullptr) return;
        SelectHeaderFont();
        dc_->SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        dc_->SetTextBackground(*wxWHITE);
        dc_->SetTextForeground(*wxBLACK);
        dc_->DrawText(ToWx(text), x, y);
    }

    bool DrawBand(std::int32_t x, std::int32_t y, const platform::Surface& band,
                  std::int32_t rows) override {
        if (dc_ == nullptr) return false;
        const wxBitmap bitmap = BitmapFromSurface(band, rows);
        if (!bitmap.IsOk()) return false;
        dc_->DrawBitmap(bitmap, x, y, false);
        return true;
    }

  private:
    // A bold fixed-pitch face 10 points high on the printer, its size in the
    // context's own points so that the preview's scale applies to it too.
    void SelectHeaderFont() {
        const int ppi = std::max(dc_->GetPPI().y, 1);
        const double pixels = facts_.dpiY * kHeaderPoints / 72.0;
        wxFont font(wxFontInfo(pixels * 72.0 / ppi)
                        .Family(wxFONTFAMILY_TELETYPE)
                        .FaceName("Courier New")
                        .Bold());
        if (!font.IsOk())
            font = wxFont(wxFontInfo(pixels * 72.0 / ppi).Family(wxFONTFAMILY_TELETYPE).Bold());
        dc_->SetFont(font);
    }

    wxDC* dc_;
    platform::PrinterFacts facts_;
};

// The toolkit's printout over the program's: every run of begin, pages and
// end is prepared first, and ended however the toolkit lets go of it.
class PrintoutAdapter : public wxPrintout {
  public:
    // data: where the job's printer data is kept (the printer's or the preview's).
    PrintoutAdapter(ui::Printout& printout, bool preview, wxPrintDialogData* data)
        : wxPrintout(wxTheApp->GetAppDisplayName()), printout_(printout), data_(data) {
        info_.preview = preview;
    }
    ~PrintoutAdapter() override { End(); }

    void OnPreparePrinting() override { Prepare(); }

    void GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) override {
        Prepare();
        *minPage = info_.minPage;
        *maxPage = std::max(info_.maxPage, info_.minPage);
        *selFrom = info_.minPage;
        *selTo = *maxPage;
    }

    bool HasPage(int page) override {
        return ok_ && page >= info_.minPage && page <= info_.maxPage;
    }

    void OnBeginPrinting() override {
        if (!Prepare()) return;
        try {
            WxPrintPage device(*this, Data());
            printout_.OnBeginPrinting(device, info_);
            begun_ = true;
        } catch (const std::exception&) {
            ok_ = false;
        }
    }

    bool OnPrintPage(int page) override {
        if (!begun_) return false;
        info_.currentPage = page;
        try {
            WxPrintPage device(*this, Data());
            return printout_.OnPrint(device, info_);
        } catch (const std::exception&) {
            return false;
        }
    }

    void OnEndPrinting() override { End(); }

  private:
    bool Prepare() {
        if (!prepared_) {
            prepared_ = true;
            try {
                std::unique_ptr<WxPrintPage> device;
                if (GetDC() != nullptr) device = std::make_unique<WxPrintPage>(*this, Data());
                info_.device = device.get();
                ok_ = printout_.OnPreparePrinting(info_);
                info_.device = nullptr;
            } catch (const std::exception&) {
                info_.device = nullptr;
                ok_ = false;
            }
        }
        return ok_;
    }

    void End() {
        if (prepared_ && ok_) {
            try {
                printout_.OnEndPrinting(info_);
            } catch (const std::exception&) {
            }
        }
        prepared_ = false;
        begun_ = false;
        ok_ = false;
    }

    const wxPrintData& Data() const {
        return data_ != nullptr ? data_->GetPrintData() : SharedPrintData();
    }

    ui::Printout& printout_;
    wxPrintDialogData* data_;
    ui::PrintInfo info_;
    bool prepared_ = false;
    bool ok_ = false;
    bool begun_ = false;
};

}  // namespace

bool WxBackend::RunPrintJob(ui::Printout& printout, bool preview, ui::Window* owner) {
    wxWindow* parent = OwnerWindow(owner);
    wxPrintDialogData dialogData(SharedPrintData());
    if (!preview) {
        wxPrinter printer(&dialogData);
        PrintoutAdapter adapter(printout, false, &printer.GetPrintDialogData());
        const bool ok = printer.Print(parent, &adapter, true);
        if (ok) SharedPrintData() = printer.GetPrintDialogData().GetPrintData();
        return ok;
    }
    // The preview's own printer data is not known before it exists: the
    // shared data stands for it.
    auto* pages = new wxPrintPreview(new PrintoutAdapter(printout, true, nullptr),
                                     new PrintoutAdapter(printout, false, nullptr), &dialogData);
    if (!pages->IsOk()) {
        delete pages;
        return false;
    }
    auto* frame =
        new wxPreviewFrame(pages, parent, "Print Preview", wxDefaultPosition, wxSize(800, 700));
    frame->InitializeWithModality(wxPreviewFrame_AppModal);
    frame->Centre();
    frame->Show();
    // Shown until it closes, like a modal dialog: the job's state lives no
    // longer than this call.
    wxGUIEventLoop loop;
    frame->Bind(wxEVT_DESTROY, [&loop, frame](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == frame && loop.IsRunning()) loop.Exit();
        event.Skip();
    });
    loop.Run();
    return true;
}

void WxBackend::RunPrintSetup(ui::Window* owner) {
    wxPageSetupDialogData data(SharedPrintData());
    wxPageSetupDialog dialog(OwnerWindow(owner), &data);
    if (dialog.ShowModal() == wxID_OK) SharedPrintData() = dialog.GetPageSetupData().GetPrintData();
}

}  // namespace wxui
