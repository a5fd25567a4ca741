// Writing environment files (versions 2 to 4) and the choice of the version.
#include <algorithm>
#include <string>

#include "engine/apertures/aperture_table.h"
#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/thermal.h"
#include "engine/apertures/tool_table.h"
#include "engine/core/dialog_hooks.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "formats/environment/env_file.h"
#include "formats/gerber/number_format.h"
#include "platform/core/numbers.h"
#include "platform/core/paths.h"
#include "platform/core/text_scanner.h"

namespace formats {

namespace {

using namespace engine;

// Trailer packs one sign bit per layer into a uint32_t for version 2, so this must not go above
// 32.
constexpr int kVersion2Layers = 32;
constexpr const char* kSkippedNumbers = "18688 20736 20224";

// Thrown in strict mode by the first content that needs a higher version.
struct VersionNeeded {
    // The lowest version that holds the content that stopped the write. Content further on may
    // need a higher one still, because the write ends at the first hit.
    int version;
};

// The whole file is built in memory. When a strict pass throws part way, nothing has reached the
// disk, and a fresh writer can start again at another version. An instance serves for a single
// Write, which moves the text out.
class EnvWriter {
  public:
    EnvWriter(int version, bool strict, const EnvLayerFilter& filter, uint8_t flags,
              std::string folder)
        : version_(version),
          strict_(strict),
          filter_(filter),
          flags_(flags),
          folder_(std::move(folder)) {}

    std::string Write() {
        // The unit has to be set before the first length is written. The same flags go into the
        // header below, so the stated format and the numbers agree.
        SetUnitConversion(true, (flags_ & kMetricFormat) != 0);
        const NumberFormat format = ProgramGerberFormat();
        // Layer 0 gives its raw name here, without the cleaning in LayerName, and Layers starts at
        // 1 so as not to list it again.
        Text("[<" + std::to_string(version_) + "\n" + gLayerTable[0].name + "\n");
        Int(format.integerDigits).Text(" ").Int(format.decimalDigits).Text(" ").Int(flags_);
        Apertures();
        Layers();
        Trailer();
        return std::move(out_);
    }

  private:
    // The content needs version v: false when the file's version cannot hold
    // it (the reduced form is written); strict mode ends the write.
    bool Holds(int v) {
        if (v <= version_) return true;
        // A strict version 2 pass that meets content for version 4 throws VersionNeeded{4}.
        // Callers that ignore the result call Holds just for this throw.
        if (strict_) throw VersionNeeded{v};
        return false;
    }

    EnvWriter& Text(const std::string& s) {
        out_ += s;
        return *this;
    }
    EnvWriter& Int(int64_t v) { return Text(std::to_string(v)); }
    // "%.10g" of a length in the file's unit.
    EnvWriter& Length(int32_t v) { return Text(platform::FormatGeneral(ToFileUnits(v), 10)); }
    // A size: a length, or its integer when the type does not treat it as one.
    EnvWriter& Size(int type, uint8_t exemptFlag, int32_t v) {
        return ShapeTypeHas(type, exemptFlag) ? Int(v) : Length(v);
    }

    // Exemptions are looked up for the type passed in, not for the shape's own, so a shape can be
    // written as another type, as the rounded rectangle is below version 4.
    void DefaultShape(int type, const ApertureShape& shape) {
        Int(type)
            .Text(" ")
            .Size(type, kSizeXExempt, shape.sizeX)
            .Text(" ")
            .Size(type, kSizeYExempt, shape.sizeY);
    }

    // Writes from the type number up to the last value. The D-code before it and the line end
    // after it belong to Apertures, which lets one shape stand for a range of codes.
    void Shape(const ApertureShape& shape) {
        const int type = shape.RealType();
        switch (type) {
            case kThermalShape: {
                ThermalParams params;
                params.FromShape(shape);
                if (version_ >= 3) {
                    Text("5 ")
                        .Length(params.outer)
                        .Text(" ")
                        .Length(params.gap)
                        .Text(" ")
                        .Length(params.inner);
                    Text(" ")
                        .Int(params.cuts)
                        .Text(" ")
                        .Text(platform::FormatGeneral(params.angle, 6));
                    return;
                }
                // The old form has room for two lengths only. Four cuts at 45 degrees pass without
                // a question; two cuts at 45 degrees, say, make a strict pass throw
                // VersionNeeded{3}, and a second pass drops the cuts and the angle.
                if (!(params.cuts == 4 && params.angle == 45.0)) Holds(3);
                Int(kLegacyThermalShape)
                    .Text(" ")
                    .Length(shape.sizeX)
                    .Text(" ")
                    .Length(shape.sizeY);
                return;
            }
            case kCustomShape: {
                const CustomAperture custom = CustomOf(shape);
                const std::string name = custom.IsNull() ? std::string() : custom.Name();
                const bool subfigure = !custom.IsNull() && custom.SourceKind() == kSourceSubfigure;
                // A name counts as a file name when it is not empty, does not start with '<' and
                // holds no wildcard. A subfigure's name never counts.
                const bool fileName = !subfigure && !name.empty() && name[0] != '<' &&
                                      name.find_first_of("*?") == std::string::npos;
                // Only a file name is worth the version question. Other custom shapes take the
                // short form in version 2 without a throw, even in strict mode.
                const bool ranged = fileName ? Holds(3) : version_ >= 3;
                Int(ranged ? kCustomShape : kLegacyCustomShape).Text(" ");
                Length(custom.IsNull() ? shape.sizeX : custom.Size()).Text(" ");
                Int(custom.IsNull() ? kCreatorNone : custom.CreatorCode());
                if (ranged) {
                    // The marker and the name are joined without a space: a subfigure named ABC
                    // gives "<Subfigure>ABC", one without a name "<Subfigure><Undefined>".
                    Text(" ")
                        .Text(subfigure ? "<Subfigure>" : "")
                        .Text(name.empty() ? "<Undefined>" : name);
                    Text(" ").Length(shape.sizeX).Text(" ").Length(shape.sizeY);
                }
                return;
            }
            case kNcToolShape:
                DefaultShape(type, shape);
                // sizeY is a tool number here and indexes ToolTypes, so the check must come first.
                // Holds is not called: versions 2 and 3 leave out the tool type without asking.
                if (version_ >= 4 && IsValidToolNumber(shape.sizeY))
                    Text(" ").Int(ToolTypes[shape.sizeY]);
                return;
            case kRoundedRectangleShape:
                // Below version 4 a strict pass throws here. The second pass writes a plain
                // rectangle with the same two sizes and loses the third value.
                if (Holds(4)) {
                    Text("17 ")
                        .Length(shape.sizeX)
                        .Text(" ")
                        .Length(shape.sizeY)
                        .Text(" ")
                        .Length(shape.extra);
                } else {
                    DefaultShape(kRectangleShape, shape);
                }
                return;
            default:
                DefaultShape(type, shape);
                return;
        }
    }

    // The undefined shape as the table makes it carries no definition.
    static bool HoldsUnmappedValues(const ApertureShape& shape) {
        // A sizeX of 10000 with the other two at 0 counts as untouched, while a sizeX of 500
        // counts as a value that the file would lose.
        return !((shape.sizeX == 0 || shape.sizeX == 10000) && shape.sizeY == 0 &&
                 shape.extra == 0);
    }

    void Apertures() {
        // Collected first because version 2 puts the count ahead of the list and later versions
        // look ahead for runs. The pointers are borrowed from the aperture table.
        std::vector<const ApertureSlot*> slots;
        bool warned = false;
        for (DCodeIterator it = DCodeIterator::StartAt(0); it.Next();) {
            const ApertureSlot* slot = it.current;
            if (slot->shape.RealType() == kUndefinedShape) {
                // Undefined apertures are left out in each version. One message at most is shown,
                // for the first that holds values, and the write goes on whatever it returns.
                if (!warned && HoldsUnmappedValues(slot->shape)) {
                    warned = true;
                    AskNumberedMessage(
                        50,
                        [](const std::string& text) {
                            ShowWarning("%s", text.c_str());
                            return true;
                        },
                        slot->dcode);
                }
                continue;
            }
            slots.push_back(slot);
        }
        if (version_ == 2) {
            Text("\n").Int(static_cast<int64_t>(slots.size())).Text("\n");
            for (const ApertureSlot* slot : slots) {
                Int(slot->dcode).Text(" ");
                Shape(slot->shape);
                Text("\n");
            }
            return;
        }
        Text("\n");
        for (std::size_t i = 0; i < slots.size();) {
            std::size_t j = i;
            // A run needs D-codes without a gap and shapes equal to its first. With 10, 11, 12 and
            // 14 all alike, the lines start with "10-12" and "14".
            while (j + 1 < slots.size() && slots[j + 1]->dcode == slots[j]->dcode + 1 &&
                   slots[j + 1]->shape.Equals(slots[i]->shape)) {
                ++j;
            }
            if (j > i) Int(slots[i]->dcode).Text("-");
            Int(slots[j]->dcode).Text(" ");
            Shape(slots[i]->shape);
            Text("\n");
            i = j + 1;
        }
        // Versions 3 and 4 give no count, so a 0 in place of a D-code ends the list.
        Text("0\n");
    }

    // The name as written: relative to the file's folder when it lies below
    // it, white space replaced; an empty name is "Layer%d" of the board layer.
    std::string LayerName(int layer) {
        const LayerRecord& record = gLayerTable[layer];
        std::string name = record.name;
        // The folder is taken off before blanks are replaced; afterwards a folder with a space in
        // its name would no longer match.
        if (!name.empty()) name = platform::PathRelativeToFolder(name, folder_);
        name = SanitizeLayerName(name);
        if (name.empty()) name = "Layer" + std::to_string(record.boardLayer);
        return name;
    }

    void Layers() {
        for (int layer = 1; layer <= kHighestLayerNumber; ++layer) {
            const LayerRecord& record = gLayerTable[layer];
            if (version_ == 2) {
                // Version 2 lists every named layer it can hold and does not consult the filter.
                if (record.name.empty()) continue;
                // A named layer 33 stops a strict pass; the second pass leaves it out.
                if (layer > kVersion2Layers && !Holds(3)) continue;
                // The result is ignored because the line is written either way. Without strict
                // mode the type and these flags are dropped.
                if ((record.flags & (kLayerScratch | kLayerTableFlag)) || record.type != 0)
                    Holds(4);
                Int(layer).Text(" ").Text(LayerName(layer)).Text("\n");
                continue;
            }
            if (filter_ && !filter_(layer)) continue;
            uint8_t flags = record.flags & static_cast<uint8_t>(~0x04);
            if (version_ == 3) {
                if ((record.flags & (kLayerScratch | kLayerTableFlag)) || record.type != 0)
                    Holds(4);
                // Version 3 has no type field, so the table flag is written for drill layers
                // instead, whatever the record's own table flag says.
                flags = (record.flags & kLayerNegative) |
                        (IsDrillLayerType(record) ? kLayerTableFlag : 0);
            }
            Int(layer)
                .Text(" ")
                .Int(record.colour)
                .Text(" ")
                .Int(flags)
                .Text(" ")
                .Text(LayerName(layer));
            if (version_ == 4) Text(" ").Int(record.type).Text(" ").Int(record.boardLayer);
            Text("\n");
        }
        // No line end follows, since both the skipped numbers and Trailer begin with one.
        Text("0");
        if (version_ >= 3) Text("\n").Text(kSkippedNumbers);
    }

    void Colours(int first, int last, bool lineBefore(int layer)) {
        for (int layer = first; layer <= last; ++layer) {
            Text(lineBefore(layer) ? "\n" : " ").Int(gLayerTable[layer].colour);
        }
    }

    void Trailer() {
        Text("\n");
        // The subtraction runs in 64 bits: a frame from -2000000000 to 2000000000 is 4000000000
        // wide, which does not fit an int32_t and has to be clamped.
        Length(ClampToInt32(int64_t{gFrame.x2} - gFrame.x1)).Text(" ");
        Length(ClampToInt32(int64_t{gFrame.y2} - gFrame.y1)).Text(" ");
        Length(gGridUnits.x);
        if (version_ == 2) {
            // Version 2 layer lines carry no colour, so the colours follow here: 1 to 8 on one
            // line, then 9 to 18, 19 to 28 and 29 to 32.
            Colours(1, 8, [](int layer) { return layer == 1; });
            Text("\n").Text(kSkippedNumbers).Text(" 0 0 0 90");
            Colours(9, kVersion2Layers,
                    [](int layer) { return layer == 9 || layer == 19 || layer == 29; });
            uint32_t mask = 0;
            for (int layer = 1; layer <= kVersion2Layers; ++layer) {
                // Layer n sets bit n - 1, so negative layers 1 and 3 give 5. The unsigned 1u keeps
                // the shift by 31 for layer 32 valid.
                if (gLayerTable[layer].flags & kLayerNegative) mask |= 1u << (layer - 1);
            }
            Text("\n").Text(std::to_string(mask));
        }
        Text("\n").Length(gFrame.x1).Text(" ").Length(gFrame.y1).Text("\n]\n");
    }

    int version_;
    bool strict_;
    // Held by reference, so the caller's filter must outlive the writer.
    const EnvLayerFilter& filter_;
    uint8_t flags_;
    std::string folder_;
    std::string out_;
};

std::string EnvFolder() {
    return platform::FolderOf(
        platform::AbsolutePath(platform::MakeAbsolutePath(gEnvFileName.c_str())));
}

}  // namespace

std::string SanitizeLayerName(const std::string& name) {
    std::size_t start = 0;
    while (start < name.size() && platform::IsBlank(name[start])) ++start;
    // " top layer_ " becomes "top layer_ ", then "top_layer__", then "top_layer". Underscores at
    // the end go even when the name had them itself, and a name of blanks alone comes out empty.
    std::string out = name.substr(start);
    for (char& c : out) {
        if (platform::IsBlank(c)) c = '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out;
}

// Needs gTextFile open. On success it stays open for the caller to finish.
bool WriteEnvironmentFile(int version, const EnvLayerFilter& filter, uint8_t formatFlags) {
    if (gTextFile == nullptr || version < 2 || version > 4) return false;
    gEnvFileVersion = version;
    std::string text;
    try {
        text = EnvWriter(version, true, filter, formatFlags, EnvFolder()).Write();
    } catch (const VersionNeeded& needed) {
        // The index counts from version 2, so content for version 4 gives 2. Its range is tested
        // after the hook has run and before it turns back into a version.
        int index = needed.version - 2;
        if (!engine::AskEnvFileVersionHook(index) || index < 0 || index > 2) {
            AbandonEnvironmentFile();
            return false;
        }
        gEnvFileVersion = index + 2;
        // This pass cannot throw VersionNeeded, so a version lower than the content needs still
        // gives a file, in the reduced forms.
        text = EnvWriter(gEnvFileVersion, false, filter, formatFlags, EnvFolder()).Write();
    }
    gEnvFileVersionIndex = static_cast<uint8_t>(gEnvFileVersion - 2);
    return std::fwrite(text.data(), 1, text.size(), gTextFile) == text.size();
}

bool ExportEnvironmentFile(const char* path, int version) {
    if (!OpenEnvironmentFile(path, true, "env")) return false;
    const bool written = WriteEnvironmentFile(
        version, [](int layer) { return LayerHasName(layer); }, ProgramGerberFormat().flags);
    // False can mean a cancelled question or a failed write. After a cancel the file is already
    // abandoned, so this test must come before the one that abandons it and reports an error.
    if (gTextFile == nullptr) return false;  // the version question was cancelled
    if (!written) {
        AbandonEnvironmentFile();
        ReportCantWrite(gEnvFileName.c_str());
        return false;
    }
    NotifyEvent(147);
    return FinishEnvironmentFile(true);
}

}  // namespace formats
