// Aperture definitions written inside G04 comments: MDA parameter groups
// ("PAR." ... "EOP."), "APR" aperture lists and the program's own tagged
// definitions ("---QVXenv:").
#pragma once

#include <string>
#include <string_view>

namespace formats {

// The tagged text: "---QVXenv:" "A" D code ":" shape type "," values (lengths
// in inches, or centimetres when the format in use is metric). False, nothing
// defined, when the text is not one or does not follow that form.
bool ReadTaggedDefinition(std::string_view text);

// Mode 1: this G04 block and those that follow it. Returns at the first
// block that is not G04 (its G code, when one was read, stays in the block
// being parsed; any other character stays pushed back).
void ReadCommentDefinitions();

// An "APR" aperture list: the text after "APR" (",n": values in 1/n inch,
// default 1000) starts it; Add gives it the following definition texts.
class AprList {
  public:
    explicit AprList(std::string_view header);
    // Joins the text and defines each complete aperture ("A", D code, ":",
    // elements, '.'). True once the list has ended ("EOA").
    bool Add(std::string_view text);
    bool Ended() const { return ended_; }

  private:
    void DefineAperture(std::string_view piece);
    std::string pending_;
    double unitsPerValue_ = 1000.0;
    bool ended_ = false;
};

}  // namespace formats
