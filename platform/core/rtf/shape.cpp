#include "shape.h"

namespace kp::rtf {

Dest ShapeReader::enter(Kw kw, Dest outer, bool shapeShowedPicture) {
  const bool inText = outer == Dest::Normal || outer == Dest::Shape;
  switch (kw) {
    case Kw::Shape:
    case Kw::ShapeInstance: return inText ? Dest::Shape : Dest::Skip;
    case Kw::ShapeResult: return inText && !shapeShowedPicture ? Dest::ShapeResult : Dest::Skip;
    case Kw::ShapeText: return inText ? Dest::Normal : Dest::Skip;
    case Kw::ShapeProperty: name_.clear(); return inText ? Dest::ShapeProp : Dest::Skip;
    case Kw::ShapePropName: return outer == Dest::ShapeProp ? Dest::ShapePropName : Dest::Skip;
    case Kw::ShapePropValue: return outer == Dest::ShapeProp && name_ == "pib" ? Dest::Normal : Dest::Skip;
    default: return Dest::Skip;
  }
}

void ShapeReader::name(const unsigned char* s, qsizetype len) {
  for (qsizetype i = 0; i < len && name_.size() < kMaxNameBytes; ++i) {
    if (s[i] != ' ') name_.append(char(s[i]));
  }
}

}  // namespace kp::rtf
