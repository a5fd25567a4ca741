/*
 * Builds the native widgets of a dialog from its template and arranges them with wx sizers. The
 * template tree is walked depth first while a cursor steps through the dialog's children, so both
 * must list the controls in the same order. Rows, columns and tables become sizers and take no
 * control, while a group takes one for its box before its contents take theirs. Sizes are given in
 * dialog units and converted with the content window's font. The result maps each model control to
 * its widget.
 */
#include "platform/wx/dialog_layout.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <cstdio>

#include "platform/ui/frame_window.h"
#include "platform/wx/control_peers.h"

namespace wxui {

namespace {

constexpr int kGap = 4;        // dialog units between the children of a container
constexpr int kMargin = 7;     // dialog units around the dialog
constexpr int kBarMargin = 1;  // around the controls of a frame's bar

bool IsContainer(ui::NodeKind kind) {
    return kind == ui::NodeKind::Row || kind == ui::NodeKind::Column ||
           kind == ui::NodeKind::Table || kind == ui::NodeKind::Group;
}

// Push, check and radio nodes share one model kind, so the order check in NextControl cannot tell
// them apart. Rows, columns, tables and spaces are never looked up here, as they take no control.
ui::WindowKind ModelKindOf(ui::NodeKind kind) {
    switch (kind) {
        case ui::NodeKind::Static:
            return ui::WindowKind::Static;
        case ui::NodeKind::Edit:
            return ui::WindowKind::Edit;
        case ui::NodeKind::Button:
        case ui::NodeKind::Check:
        case ui::NodeKind::Radio:
            return ui::WindowKind::Button;
        case ui::NodeKind::Group:
            return ui::WindowKind::GroupBox;
        case ui::NodeKind::Combo:
            return ui::WindowKind::ComboBox;
        case ui::NodeKind::List:
            return ui::WindowKind::ListBox;
        case ui::NodeKind::ListView:
            return ui::WindowKind::ListView;
        case ui::NodeKind::Picture:
            return ui::WindowKind::Picture;
        case ui::NodeKind::Grid:
            return ui::WindowKind::Grid;
        default:
            return ui::WindowKind::Window;
    }
}

// The size a control is given when its template names none, in dialog units
// (0: the widget's own). Lists and tables have no useful size of their own.
wxSize DefaultUnits(const ui::LayoutNode& node) {
    // A 0 passes through Pixels as -1, which leaves that axis to the widget. A plain edit is thus
    // 50 units wide and as high as its font needs. An edit for a file or folder gets far more room
    // than a line of text.
    switch (node.kind) {
        case ui::NodeKind::Edit:
            if (node.fileName || node.folderName) return wxSize(280, 150);
            return node.multiline ? wxSize(100, 40) : wxSize(50, 0);
        case ui::NodeKind::Button:
            return wxSize(50, 0);
        case ui::NodeKind::Combo:
            return node.combo == ui::ComboStyle::Simple ? wxSize(60, 60) : wxSize(60, 0);
        case ui::NodeKind::List:
            return wxSize(80, 60);
        case ui::NodeKind::ListView:
        case ui::NodeKind::Grid:
            return wxSize(150, 80);
        default:
            return wxSize(0, 0);
    }
}

class Builder {
  public:
    // The children are listed in the dialog's own order, which NextControl relies on. The dialog
    // keeps ownership of them.
    Builder(ui::Dialog& dialog, wxWindow* content) : dialog_(dialog), content_(content) {
        for (const auto& child : dialog.Children()) controls_.push_back(child.get());
        gap_ = content->ConvertDialogToPixels(wxSize(kGap, kGap));
    }

    // Whatever is neither a row nor a table is laid out as a column.
    wxSizer* Container(const ui::LayoutNode& node, wxWindow* parent) {
        switch (node.kind) {
            case ui::NodeKind::Row:
                return Line(node, node.children, parent, wxHORIZONTAL);
            case ui::NodeKind::Table:
                return Table(node, parent);
            default:
                return Line(node, node.children, parent, wxVERTICAL);
        }
    }

    // Moves the map out, so it is to be called once, after the whole tree has been built.
    std::map<const ui::Window*, wxWindow*> TakeWidgets() { return std::move(widgets_); }

  private:
    // Each axis is handled alone, and zero or less becomes -1, wx's mark for no set size.
    // Pixels(50, 0) gives the pixel width of 50 units and a height of -1.
    wxSize Pixels(int width, int height) const {
        const wxSize px = content_->ConvertDialogToPixels(wxSize(width, height));
        return wxSize(width > 0 ? px.x : -1, height > 0 ? px.y : -1);
    }

    // The next control of the dialog, which must be of the node's kind.
    ui::Window* NextControl(const ui::LayoutNode& node) {
        if (next_ >= controls_.size()) return nullptr;
        ui::Window* control = controls_[next_];
        // On a mismatch the cursor stays where it is, so the same control is offered to the next
        // node. If an edit is next and the node is a label, the label gets no widget and a
        // following edit node can still take the edit.
        if (control->Kind() != ModelKindOf(node.kind)) {
            std::fprintf(stderr, "wx backend: dialog %d line %d: control %d is a %s, not a %s\n",
                         dialog_.TemplateId(), node.line, control->Id(),
                         ui::WindowKindName(control->Kind()), ui::NodeKindName(node.kind));
            return nullptr;
        }
        ++next_;
        return control;
    }

    wxWindow* Control(const ui::LayoutNode& node, wxWindow* parent) {
        ui::Window* model = NextControl(node);
        if (model == nullptr) return nullptr;
        wxWindow* widget = CreateControlWidget(*model, parent);
        if (widget == nullptr) return nullptr;
        const wxSize defaults = DefaultUnits(node);
        // The template's width and height replace the defaults one by one. A multiline edit with
        // only a width of 150 gets 150 by 40 units.
        wxSize size = Pixels(node.width > 0 ? node.width : defaults.x,
                             node.height > 0 ? node.height : defaults.y);
        // The cast is unchecked, so CreateStaticWidget must return a wxStaticText for a static
        // node.
        if (node.kind == ui::NodeKind::Static && node.width > 0) {
            // A label given a width wraps its text in it.
            static_cast<wxStaticText*>(widget)->Wrap(size.x);
        }
        // An icon button whose template gives a width goes to the branch below instead and keeps
        // at least that width.
        if (!node.image.empty() && node.width == 0 &&
            (node.kind == ui::NodeKind::Button || node.kind == ui::NodeKind::Check)) {
            // A button that shows an icon is as small as the icon lets it be.
            size = widget->GetBestSize();
        } else if (node.kind == ui::NodeKind::Button) {
            // At least the usual (or the given) width, more when the text
            // needs it: a narrow button must still show its text.
            size.x = std::max(size.x, widget->GetBestSize().x);
        }
        // wx fills an axis of -1 from the best size and makes the result the widget's minimum, so
        // the wrapping and the size choices above have to come first.
        widget->SetInitialSize(size);
        // Beside a file control (every edit that names a file is one here),
        // a button that browses for the file has nothing to do.
        if (node.browse) widget->Hide();
        // A hidden browse button is recorded as well, so the caller still finds a widget for its
        // model.
        widgets_[model] = widget;
        return widget;
    }

    // The sizer item of a child: its widget or its sizer.
    void AddChild(wxSizer* sizer, const ui::LayoutNode& child, wxWindow* parent, int proportion,
                  int flags) {
        // Tested before IsContainer, which is also true for a group, because a group takes a
        // control of its own and the other containers do not.
        if (child.kind == ui::NodeKind::Group) {
            ui::Window* model = NextControl(child);
            wxWindow* widget = model != nullptr ? CreateControlWidget(*model, parent) : nullptr;
            auto* box = dynamic_cast<wxStaticBox*>(widget);
            // Without a box the contents of the group are not built either.
            if (box == nullptr) return;
            widgets_[model] = box;
            auto* boxSizer = new wxStaticBoxSizer(box, wxVERTICAL);
            // The contents are created as children of the box itself, which is how wx wants the
            // windows inside a static box to be parented.
            boxSizer->Add(Line(child, child.children, box, wxVERTICAL), 1, wxEXPAND | wxALL,
                          gap_.x);
            sizer->Add(boxSizer, proportion, flags);
        } else if (IsContainer(child.kind)) {
            wxSizer* inner = Container(child, parent);
            sizer->Add(inner, proportion, flags);
        } else if (child.kind == ui::NodeKind::Space) {
            // A space adds to the gaps that Line puts around it. Between two controls in a row, a
            // space with no width gives 4 + 4 + 4 = 12 units.
            const wxSize size = Pixels(child.width > 0 ? child.width : kGap,
                                       child.height > 0 ? child.height : kGap);
            sizer->Add(size.x, size.y, proportion, flags);
        } else if (wxWindow* widget = Control(child, parent)) {
            sizer->Add(widget, proportion, flags);
        }
    }

    wxSizer* Line(const ui::LayoutNode& node, const std::vector<ui::LayoutNode>& children,
                  wxWindow* parent, int orient) {
        auto* sizer = new wxBoxSizer(orient);
        const bool horizontal = orient == wxHORIZONTAL;
        bool stretchers = false;
        for (const ui::LayoutNode& child : children) stretchers = stretchers || child.stretch;
        // Without a child that takes the free room, the line's alignment
        // places its children along it.
        const bool shift = !stretchers && node.align != ui::Align::Start;
        // A leading spacer alone pushes the children to the end. For Center a second one follows
        // them, and the two share the free room equally.
        if (shift) sizer->AddStretchSpacer(1);
        bool first = true;
        for (const ui::LayoutNode& child : children) {
            if (!first) sizer->AddSpacer(horizontal ? gap_.x : gap_.y);
            first = false;
            int flags = 0;
            // These flags place a child across the line. In a row a stretching control grows in
            // width but keeps its height, centred. In a column it fills the width and also takes a
            // share of the free height through the proportion passed below.
            if (IsContainer(child.kind)) {
                flags = wxEXPAND;
            } else if (horizontal) {
                flags = wxALIGN_CENTER_VERTICAL;
            } else if (child.stretch) {
                flags = wxEXPAND;
            } else if (node.align == ui::Align::Center) {
                flags = wxALIGN_CENTER_HORIZONTAL;
            } else if (node.align == ui::Align::End) {
                flags = wxALIGN_RIGHT;
            }
            AddChild(sizer, child, parent, child.stretch ? 1 : 0, flags);
        }
        if (shift && node.align == ui::Align::Center) sizer->AddStretchSpacer(1);
        const wxSize min = Pixels(node.width, node.height);
        // An axis the template leaves at 0 arrives as -1, and the children alone set the minimum
        // there.
        sizer->SetMinSize(min);
        return sizer;
    }

    wxSizer* Table(const ui::LayoutNode& node, wxWindow* parent) {
        // At least one column, since the column count divides the child's index below.
        const int columns = std::max(1, node.columns);
        auto* sizer = new wxFlexGridSizer(columns, gap_.y, gap_.x);
        std::vector<bool> growable(static_cast<std::size_t>(columns), false);
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            const ui::LayoutNode& child = node.children[i];
            const bool fill = IsContainer(child.kind) || child.stretch;
            // Children fill the table row by row. With 3 columns, child 4 is in column 4 % 3 = 1,
            // and one stretching child makes its whole column grow.
            if (child.stretch) growable[i % static_cast<std::size_t>(columns)] = true;
            // The two flags come from different wx enumerations, so each is made an int before the
            // conditional joins them.
            AddChild(sizer, child, parent, 0, fill ? int{wxEXPAND} : int{wxALIGN_CENTER_VERTICAL});
        }
        for (int c = 0; c < columns; ++c) {
            if (growable[static_cast<std::size_t>(c)])
                sizer->AddGrowableCol(static_cast<std::size_t>(c), 1);
        }
        sizer->SetMinSize(Pixels(node.width, node.height));
        return sizer;
    }

    ui::Dialog& dialog_;
    wxWindow* content_;
    std::vector<ui::Window*> controls_;
    // The cursor is shared by the whole recursive walk. Building children in another order than
    // the template's would pair nodes with the wrong controls.
    std::size_t next_ = 0;
    wxSize gap_;
    std::map<const ui::Window*, wxWindow*> widgets_;
};

}  // namespace

std::map<const ui::Window*, wxWindow*> BuildDialogLayout(const ui::DialogTemplate& dialogTemplate,
                                                         ui::Dialog& dialog, wxWindow* content) {
    Builder builder(dialog, content);
    wxSizer* root = builder.Container(dialogTemplate.root, content);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    // A popup picture has no margin; a frame's bar a narrow one.
    const auto* frame = dynamic_cast<const ui::FrameWindow*>(dialog.Parent());
    const int units = dialogTemplate.popup                                   ? 0
                      : frame != nullptr && frame->BarOf(&dialog) != nullptr ? kBarMargin
                                                                             : kMargin;
    const wxSize margin = content->ConvertDialogToPixels(wxSize(units, units));
    // The horizontal margin is used on all four sides, so the border is even although dialog units
    // differ in width and height.
    outer->Add(root, 1, wxEXPAND | wxALL, margin.x);
    // The content window takes ownership of the outer sizer, and with it of the sizers nested
    // inside.
    content->SetSizer(outer);
    return builder.TakeWidgets();
}

}  // namespace wxui
