/*
 * Sorts scanned files into those to import, those to skip and the others, and lets the user
 * rearrange them. BuildFileLists splits the records once, when the dialog opens; after that the
 * buttons move records between info_.records and lists.doNotImport, and Refill redraws all three
 * views from those vectors. The vectors are the state and the views only mirror them, so a row
 * number serves directly as an index. The format dialog edits a copy of one record, which
 * EditFormat then spreads over the selection.
 */
#include "wizard/scan_results.h"

#include <algorithm>
#include <cctype>

#include "convert/file_kinds.h"
#include "convert/library_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/standard_ids.h"
#include "wizard/conversion_dialogs.h"
#include "wizard/library_resources.h"

namespace wizard {

namespace {

// The casts to unsigned char are needed because tolower is undefined for negative values other
// than EOF, which a plain char can hold. An empty prefix matches every text.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

constexpr int kBinKind = 14;
// Kind 14 lies inside this span but is left out, as BuildFileLists sends it to the do-not-import
// list instead.
bool IsOtherKind(int kind) { return (kind >= 9 && kind <= 13) || kind == 15; }

// Puts the rows in ascending order, without duplicates or rows outside the list: {3, 1, 3, 9} with
// a count of 5 becomes {1, 3}. The move functions rely on this order.
std::vector<int> Sorted(std::vector<int> rows, int count) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [count](int r) { return r < 0 || r >= count; });
    return rows;
}

// A kind outside the table gives an empty text instead of an index past its end.
const char* KindName(int kind) {
    return kind >= 0 && kind < convert::kFileKindCount ? convert::FileKindNames[kind] : "";
}

}  // namespace

bool IsApertureListKind(int kind) { return kind == 0 || kind == 1; }
// These kinds can be paired with an aperture list, and they are the ones whose format is shown and
// can be edited.
bool IsDataFileKind(int kind) { return kind >= 3 && kind <= 6; }

// Puts each aperture list directly before a data file whose name starts with the list's name less
// its extension, ignoring case. The pairs go to the front, and the first `placed` records are
// those already paired. With data files a.gbr and b.gbr and the list b.apt, the order becomes
// b.apt, b.gbr, a.gbr. The results are appended to lists, which is not cleared first.
void BuildFileLists(convert::CFileInfo& info, ScanLists& lists) {
    std::vector<convert::FileRecord>& records = info.records;
    std::size_t placed = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!IsApertureListKind(records[i].kind)) continue;
        const std::string& path = records[i].name;
        const std::size_t dot = path.rfind('.');
        const std::size_t slash = path.rfind('/');
        // A dot before the last slash belongs to a folder, as in "/jobs.v2/list", where the dot is
        // at 5 and the slash at 8. Such a name has no extension and takes no part in the pairing.
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) continue;
        const std::string base = path.substr(0, dot);
        for (std::size_t j = placed; j < records.size(); ++j) {
            if (j == i || !IsDataFileKind(records[j].kind) ||
                !StartsWithNoCase(records[j].name, base))
                continue;
            // Both records are copied before the erasing, which shifts the elements behind them.
            // The higher index is erased first so that the lower one still points at its record.
            const convert::FileRecord list = records[i];
            const convert::FileRecord data = records[j];
            records.erase(records.begin() + static_cast<long>(std::max(i, j)));
            records.erase(records.begin() + static_cast<long>(std::min(i, j)));
            records.insert(records.begin(), data);
            records.insert(records.begin(), list);
            placed += 2;
            // The loop's ++i then goes on at `placed`, the first record not yet paired. Records
            // passed over earlier are looked at again, since their places have shifted.
            i = placed - 1;
            break;
        }
    }
    // Lists left without a partner go to the very front, ahead of the pairs. Taking one from i and
    // inserting it at 0 shifts only the records before i, so the next i is still the next unseen
    // record. Several such lists end up in reverse order.
    for (std::size_t i = placed; i < records.size(); ++i) {
        if (!IsApertureListKind(records[i].kind)) continue;
        const convert::FileRecord list = records[i];
        records.erase(records.begin() + static_cast<long>(i));
        records.insert(records.begin(), list);
    }
    // What is neither skipped nor among the others stays for import in its present order, kinds
    // outside the known range included.
    std::vector<convert::FileRecord> kept;
    for (convert::FileRecord& record : records) {
        if (record.kind == kBinKind) {
            lists.doNotImport.push_back(std::move(record));
        } else if (IsOtherKind(record.kind)) {
            lists.otherFiles.push_back(std::move(record));
        } else {
            kept.push_back(std::move(record));
        }
    }
    records = std::move(kept);
    for (const std::string& name : info.otherNames) {
        convert::FileRecord other;
        other.name = name;
        lists.otherFiles.push_back(other);
    }
}

void MoveRecordsUp(std::vector<convert::FileRecord>& records, const std::vector<int>& rows) {
    // Ascending order lets neighbours travel together: rows 2 and 3 of A B C D E give first A C B
    // D E, then A C D B E.
    for (const int row : Sorted(rows, static_cast<int>(records.size())))
        if (row > 0)
            std::swap(records[static_cast<std::size_t>(row)],
                      records[static_cast<std::size_t>(row) - 1]);
}

void MoveRecordsDown(std::vector<convert::FileRecord>& records, const std::vector<int>& rows) {
    const std::vector<int> sorted = Sorted(rows, static_cast<int>(records.size()));
    // The block moves as one, the last selected row first; nothing passes the end.
    if (sorted.empty() || sorted.back() + 1 >= static_cast<int>(records.size())) return;
    // From the front, rows 1 and 2 of A B C D would give A C D B, carrying B along twice. From the
    // back they give A D B C.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        std::swap(records[static_cast<std::size_t>(*it)],
                  records[static_cast<std::size_t>(*it) + 1]);
}

void MoveRecordsTo(std::vector<convert::FileRecord>& from, const std::vector<int>& rows,
                   std::vector<convert::FileRecord>& to) {
    // The chosen records are copied in list order, then erased from the highest row down so that
    // the remaining row numbers stay valid. They arrive at the front of the target as one block,
    // in the same order.
    const std::vector<int> sorted = Sorted(rows, static_cast<int>(from.size()));
    std::vector<convert::FileRecord> moving;
    for (const int row : sorted) moving.push_back(from[static_cast<std::size_t>(row)]);
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) from.erase(from.begin() + *it);
    to.insert(to.begin(), moving.begin(), moving.end());
}

// ---- The dialog ------------------------------------------------------------------------

namespace {

// The columns of the Import list in parts of its width, and of the other two.
constexpr int kImportParts[] = {5, 3, 6, 3, 1, 1, 3, 3, 3};
constexpr int kImportWhole = 27;
constexpr int kSkippedParts[] = {3, 2};
constexpr int kSkippedWhole = 5;
constexpr platform::Colour kNoteRed = platform::MakeColour(255, 0, 0);

}  // namespace

// Keeps a reference, so info must outlive the dialog. Moves and format changes go straight into
// its records as they are made, before OK is pressed.
CDlgScanResults::CDlgScanResults(convert::CFileInfo& info)
    : CResizableDialog(LibraryResource(136)), info_(info) {}

bool CDlgScanResults::OnInitDialog() {
    // Must come before the AddAnchor calls: it takes the opening size and clears the way for
    // anchors, which record each control's place as it stands at that moment.
    CResizableDialog::OnInitDialog();
    note_.Attach(&StaticItem(1257));
    note_.SetTextColor(kNoteRed);
    // The lists take the room the dialog gains: the Import list across, the
    // two below it downwards; OK and Cancel stay in the corner.
    AddAnchor(1252, kAnchorStretch, kAnchorFixed, false);
    AddAnchor(1018, kAnchorStretch, kAnchorFixed, true);
    for (const int id : {1234, 1237, 1238, 1236, 1261, 1262, 1222, 1221})
        AddAnchor(id, kAnchorFixed, kAnchorFixed, true);
    AddAnchor(1253, kAnchorFixed, kAnchorStretch, false);
    AddAnchor(1250, kAnchorFixed, kAnchorStretch, true);
    AddAnchor(1254, kAnchorFixed, kAnchorStretch, false);
    AddAnchor(1249, kAnchorFixed, kAnchorStretch, true);
    AddAnchor(1235, kAnchorFixed, kAnchorFixed, true);
    AddAnchor(ui::IDOK, kAnchorMove, kAnchorMove, true);
    AddAnchor(ui::IDCANCEL, kAnchorMove, kAnchorMove, true);

    // The records must be split before Refill shows them, and the columns must exist before
    // SizeColumns gives them a width; until then they are 0 wide.
    BuildFileLists(info_, lists);
    ui::ListView& import = ListViewItem(1018);
    const char* const headings[] = {"File Name",  "File Type",       "~ Board Size",
                                    "Units",      "Left of Decimal", "Right of Decimal",
                                    "Omit Zeros", "Coordinates",     "Arcs"};
    for (int c = 0; c < 9; ++c) import.InsertColumn(c, headings[c], 0);
    ListViewItem(1250).InsertColumn(0, "File Name", 0);
    ListViewItem(1250).InsertColumn(1, "File Type", 0);
    ListViewItem(1249).InsertColumn(0, "File Name", 0);
    SizeColumns();
    Refill();
    return true;
}

void CDlgScanResults::SizeColumns() {
    ui::ListView& import = ListViewItem(1018);
    // At least 4 pixels a part, so that no column vanishes when the list is very narrow.
    const int a = std::max(4, (import.GetRect().width - 10) / kImportWhole);
    for (int c = 0; c < 9; ++c) import.SetColumnWidth(c, kImportParts[c] * a);
    // A list 110 pixels wide gives (110 - 10) / 5 = 20 a part, so columns of 60 and 40. The third
    // list has no measure of its own and uses the same part.
    const int b = std::max(4, (ListViewItem(1250).GetRect().width - 10) / kSkippedWhole);
    for (int c = 0; c < 2; ++c) ListViewItem(1250).SetColumnWidth(c, kSkippedParts[c] * b);
    ListViewItem(1249).SetColumnWidth(0, kSkippedParts[0] * b);
}

void CDlgScanResults::OnSize(int cx, int cy) {
    // The base class moves the lists first; the column widths are taken from their new rectangles.
    CResizableDialog::OnSize(cx, cy);
    SizeColumns();
}

void CDlgScanResults::OnDestroy() {
    // Undoes the Attach of OnInitDialog before the base class handles the destruction.
    note_.Detach();
    CResizableDialog::OnDestroy();
}

void CDlgScanResults::Refill() {
    ui::ListView& import = ListViewItem(1018);
    import.DeleteAllItems();
    // One row for each record, in the same order. The buttons use selected rows as indexes into
    // records, so no record may be left out here.
    for (const convert::FileRecord& r : info_.records) {
        const int row = import.InsertItem(import.RowCount(), r.name);
        import.SetItemText(row, 1, KindName(r.kind));
        // A board size outside the limits shows the row in the note's red.
        if (!r.sizePlausible) import.SetRowTextColour(row, kNoteRed);
        // Rows without a data format keep only their name and type.
        if (!IsDataFileKind(r.kind) || r.noFormat) continue;
        import.SetItemText(row, 2, r.sizeText);
        import.SetItemText(row, 3, r.inch ? "English" : "Metric");
        import.SetItemText(row, 4, std::to_string(r.intDigits));
        import.SetItemText(row, 5, std::to_string(r.decDigits));
        import.SetItemText(row, 6, r.zeroOmission >= 0 && r.zeroOmission < 4
                                       ? convert::ZeroOmissionNames[r.zeroOmission] : "");
        import.SetItemText(row, 7, r.absolute ? "Absolute" : "Incremental");
        import.SetItemText(row, 8, r.kind == 3 ? (r.arcs360 ? "360" : "Quadrant") : "N/A");
    }
    ui::ListView& skipped = ListViewItem(1250);
    skipped.DeleteAllItems();
    for (const convert::FileRecord& r : lists.doNotImport) {
        const int row = skipped.InsertItem(skipped.RowCount(), r.name);
        skipped.SetItemText(row, 1, KindName(r.kind));
    }
    ui::ListView& others = ListViewItem(1249);
    others.DeleteAllItems();
    for (const convert::FileRecord& r : lists.otherFiles)
        others.InsertItem(others.RowCount(), r.name);
    EnableButtons();
}

std::vector<int> CDlgScanResults::SelectedImportRows() const {
    return ListViewItem(1018).GetSelectedRows();
}

// Up needs a selection that does not start at row 0, and Down one that does not end at the last
// row. The first and last entries of rows are taken as the lowest and highest, so the selection
// has to be in ascending order.
void CDlgScanResults::EnableButtons() {
    const std::vector<int> rows = SelectedImportRows();
    const int count = static_cast<int>(info_.records.size());
    const bool any = !rows.empty();
    ButtonItem(1261).Enable(any);
    ButtonItem(1236).Enable(any);
    ButtonItem(1237).Enable(any && rows.front() > 0);
    ButtonItem(1238).Enable(any && rows.back() + 1 < count);
    bool formatted = false;
    // One selected row with a format is enough to enable the format button.
    for (const int r : rows) {
        const convert::FileRecord& record = info_.records[static_cast<std::size_t>(r)];
        formatted = formatted || (IsDataFileKind(record.kind) && !record.noFormat);
    }
    ButtonItem(1234).Enable(formatted);
    ButtonItem(1262).Enable(!ListViewItem(1250).GetSelectedRows().empty());
    ButtonItem(1235).Enable(!ListViewItem(1249).GetSelectedRows().empty());
}

void CDlgScanResults::EditFormat() {
    const std::vector<int> rows = SelectedImportRows();
    if (rows.empty()) return;
    convert::FileRecord& first = info_.records[static_cast<std::size_t>(rows.front())];
    // The dialog works on a copy, so nothing in the list changes unless it ends with OK.
    convert::FileRecord edited = first;
    CDlgDataFormat dialog(first.name, &edited);
    if (dialog.DoModal() != ui::IDOK) return;
    // All selected rows get the first row's edited format. Only these six fields are copied; name,
    // kind and the rest stay each record's own.
    for (const int r : rows) {
        convert::FileRecord& record = info_.records[static_cast<std::size_t>(r)];
        record.inch = edited.inch;
        record.intDigits = edited.intDigits;
        record.decDigits = edited.decDigits;
        record.absolute = edited.absolute;
        record.arcs360 = edited.arcs360;
        record.zeroOmission = edited.zeroOmission;
    }
    Refill();
}

void CDlgScanResults::OnCommand(int id, ui::Notify code) {
    // A change of selection affects only which buttons are enabled, so the lists are not refilled.
    if (code == ui::Notify::ItemChanged) {
        EnableButtons();
        return;
    }
    if (code != ui::Notify::Clicked) {
        ui::Dialog::OnCommand(id, code);
        return;
    }
    std::vector<int> all;
    switch (id) {
        case 1237:
            MoveRecordsUp(info_.records, SelectedImportRows());
            break;
        case 1238:
            MoveRecordsDown(info_.records, SelectedImportRows());
            break;
        case 1261:
            MoveRecordsTo(info_.records, SelectedImportRows(), lists.doNotImport);
            break;
        case 1262:
            MoveRecordsTo(lists.doNotImport, ListViewItem(1250).GetSelectedRows(), info_.records);
            break;
        case 1222:
            // Moving everything is a move with every row selected, so the block keeps its order
            // and lands at the front of the other list.
            for (int i = 0; i < static_cast<int>(info_.records.size()); ++i) all.push_back(i);
            MoveRecordsTo(info_.records, all, lists.doNotImport);
            break;
        case 1221:
            for (int i = 0; i < static_cast<int>(lists.doNotImport.size()); ++i) all.push_back(i);
            MoveRecordsTo(lists.doNotImport, all, info_.records);
            break;
        case 1236:
            for (const int r : SelectedImportRows())
                ViewImportFile(info_.records[static_cast<std::size_t>(r)].name);
            return;
        case 1235:
            for (const int r : ListViewItem(1249).GetSelectedRows())
                ViewImportFile(lists.otherFiles[static_cast<std::size_t>(r)].name);
            return;
        case 1234:
            EditFormat();
            return;
        default:
            ui::Dialog::OnCommand(id, code);
            return;
    }
    // Only the cases that moved records reach this point; viewing files returns earlier, and
    // EditFormat refills the lists itself.
    Refill();
}

CDlgDataFormat::CDlgDataFormat(std::string names, convert::FileRecord* record)
    : ui::Dialog(LibraryResource(135)), names_(std::move(names)), record_(record) {}

bool CDlgDataFormat::OnInitDialog() {
    SetText("Data Format of " + names_);
    // The entries run from 0 to 6 in order, so a combo's index is the digit count itself. The
    // clamps below keep the stored values within these entries.
    for (const int id : {1003, 1004})
        for (int digits = 0; digits <= 6; ++digits) ComboItem(id).AddString(std::to_string(digits));
    if (record_ != nullptr) {
        // The button order differs between the groups: inch is button 0 of its group, while
        // absolute and 360 arcs are button 1 of theirs. OnOK turns them back the same way.
        units = record_->inch ? 0 : 1;
        leftDigits = std::clamp(record_->intDigits, 0, 6);
        rightDigits = std::clamp(record_->decDigits, 0, 6);
        coordinates = record_->absolute ? 1 : 0;
        arcs = record_->arcs360 ? 1 : 0;
        zeros = std::clamp(record_->zeroOmission, 0, 3);
    }
    return ui::Dialog::OnInitDialog();
}

void CDlgDataFormat::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxCBIndex(dx, 1003, leftDigits);
    ui::DdxCBIndex(dx, 1004, rightDigits);
    ui::DdxRadio(dx, 1022, arcs);
    ui::DdxRadio(dx, 1005, zeros);
    ui::DdxRadio(dx, 1009, units);
    ui::DdxRadio(dx, 1007, coordinates);
}

void CDlgDataFormat::OnOK() {
    // Without a record there is nowhere to store the answer, so the dialog shows a message and
    // stays open.
    if (record_ == nullptr) {
        convert::ShowLibraryMessage(
            convert::MessageStyle::Information,
            "The address of a CFileInfo must be passed to the constructor of this dialog.");
        return;
    }
    if (!UpdateData(true)) return;
    record_->inch = units == 0 ? 1 : 0;
    // A negative index is stored as 0.
    record_->intDigits = std::max(0, leftDigits);
    record_->decDigits = std::max(0, rightDigits);
    record_->absolute = coordinates == 1 ? 1 : 0;
    record_->arcs360 = arcs == 1 ? 1 : 0;
    record_->zeroOmission = std::max(0, zeros);
    EndDialog(ui::IDOK);
}

}  // namespace wizard
