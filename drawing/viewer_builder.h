#pragma once
// Turns a drawing document into the viewer's scene: colours and lineweights resolved through the
// layers (by layer, by block), block references expanded with their insertion point, scale and
// rotation, text styles mapped to the fonts of this machine, hatch loops into filled areas.

#include "drawing/document.h"
#include "drawing/viewer_scene.h"

#include <QString>

namespace qv::drawing {

/// The font family the viewer draws a text style's typeface with ("txt", "宋体", … all come out
/// in a CJK-capable sans-serif face, so Chinese never shows as boxes).
QString ViewerFontFamily(const std::string& typeface);

/// Fills `scene` (cleared first) with the model space of `document` and finishes it.
void BuildScene(const Document& document, ViewerScene& scene);

/// Adds the model-space entities from index `first` on to an already built scene and finishes it
/// again (for a drawing that only grew since the scene was built).
void AppendToScene(const Document& document, std::size_t first, ViewerScene& scene);

/// The display settings a document asks for: lineweight display, PDMODE, PDSIZE.
ViewerOptions OptionsOf(const Document& document, bool darkBackground);

} // namespace qv::drawing
