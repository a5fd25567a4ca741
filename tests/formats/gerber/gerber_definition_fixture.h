// Loading RS-274X text into an inch job and looking at the apertures it defines.
#pragma once

#include <string>
#include <vector>

#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/primitives.h"
#include "engine/apertures/thermal.h"
#include "tests/formats/load_fixture.h"

namespace definitiontest {

using namespace loadtest;

class DefinitionTest : public LoadTest {
  protected:
    // The text after an inch format 2.4 header, then M02.
    bool LoadX(const std::string& body, const std::string& name = "board.gbr") {
        return Load("%FSLAX24Y24*%%MOIN*%" + body + "M02*", name);
    }

    static const ApertureShape* Shape(int dcode) {
        const ApertureSlot* slot = FindDCode(dcode);
        return slot != nullptr ? &slot->shape : nullptr;
    }

    // The primitives of a custom aperture, copied.
    struct Primitive {
        int type = 0;
        int polarity = 0;
        std::vector<int32_t> words;  // the words after the head
        std::vector<Point> vertices;
    };
    static std::vector<Primitive> Primitives(int dcode) {
        std::vector<Primitive> out;
        const ApertureShape* shape = Shape(dcode);
        if (shape == nullptr) return out;
        const CustomAperture block = CustomOf(*shape);
        if (block.IsNull()) return out;
        ForEachPrimitive(block.List(), [&](CustomPrimitive p) {
            Primitive copy;
            copy.type = p.Type();
            copy.polarity = p.Polarity();
            if (IsPolygonPrimitive(p.Type())) {
                for (int i = 0; i < p.VertexCount(); ++i) copy.vertices.push_back(p.Vertex(i));
            } else {
                const int words = (p.Size() - kPrimitiveHeadSize) / 4;
                for (int i = 0; i < words; ++i) copy.words.push_back(p.Word(i));
            }
            out.push_back(copy);
            return true;
        });
        return out;
    }
};

}  // namespace definitiontest
