#pragma once
// The extents of a drawing: the box around what its model space shows.

#include "drawing/document.h"

#include <optional>

namespace qv::drawing {

/// Axis-aligned box in drawing coordinates.
struct Extents {
    Vertex min;
    Vertex max;
};

/// The box around everything in the model space: arcs by their sweep, circles whole, texts by
/// their insertion and alignment points, block references through their definitions. Empty for an
/// empty model space.
std::optional<Extents> ModelSpaceExtents(const Document& document);

} // namespace qv::drawing
