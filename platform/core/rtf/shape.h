#pragma once

// A shape: {\shp{\*\shpinst{\sp{\sn fFilled}{\sv 0}}...{\shptxt text}}{\shprslt ...}}
// A shape's words and text are its properties; only the text of a text box and the picture
// of a picture shape (its "pib" property) are document text. The result for older readers
// repeats them: its text is never read, its pictures only when the shape showed none.

#include "keywords.h"
#include "state.h"

#include <QByteArray>

namespace kp::rtf {

class ShapeReader {
 public:
  // The destination a shape word opens inside a group whose destination is `outer`.
  Dest enter(Kw kw, Dest outer, bool shapeShowedPicture);

  void name(const unsigned char* s, qsizetype len);

 private:
  QByteArray name_;
};

}  // namespace kp::rtf
