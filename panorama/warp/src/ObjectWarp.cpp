/*
 * Places a picture in the camera's view and draws it with the span kernel that fits the two pixel
 * formats. One entry point turns a flat object in space into four view-space corners, the other
 * takes matching screen and picture points; both clip the polygon to trapezoids and hand them to
 * the same drawing step. That step checks the formats, prepares palette lookups for 8-bit pictures
 * and runs one kernel over the trapezoids. A result of 0 means the formats or the colour table
 * were refused, while 1 does not promise that a pixel was drawn.
 */
#include <algorithm>
#include <array>
#include <cstdlib>

#include "warp/PixelConversion.h"
#include "warp/SpanKernels.h"
#include "warp/WarpDriver.h"

namespace warp {

namespace {

// Puts blue in the lowest byte, the order in which the 32-bit converters read their source: blue
// 1, green 2, red 3 and reserved 0 give 0x00030201.
DWORD AsPixel32(const RGBQUAD& q) {
    return DWORD{q.rgbBlue} | (DWORD{q.rgbGreen} << 8) | (DWORD{q.rgbRed} << 16) |
           (DWORD{q.rgbReserved} << 24);
}

// Wraps both pictures in their formats and runs the kernel on every trapezoid in order.
template <PixelFormat D, PixelFormat S, class Kernel>
int32_t DrawAll(const ImageRecord& target, const ImageRecord& source, const SpanTrapezoid* trapezoids,
                int32_t count, const Kernel& kernel) {
    const PixelImage<D> destination(target.pixels, target.width, target.height);
    const PixelImage<S> picture(source.pixels, source.width, source.height);
    for (int32_t i = 0; i < count; ++i) {
        kernel(destination, picture, trapezoids[i]);
    }
    return 1;
}

// The kernel is chosen once for the whole call; the palette key plays no part between equal
// formats.
template <PixelFormat F>
int32_t DrawSameFormat(const ImageRecord& target, const ImageRecord& source, const SpanTrapezoid* z,
                       int32_t count, bool keyed,
                       void (*opaque)(const PixelImage<F>&, const PixelImage<F>&, const SpanTrapezoid&),
                       void (*keyedKernel)(const PixelImage<F>&, const PixelImage<F>&, const SpanTrapezoid&)) {
    return DrawAll<F, F>(target, source, z, count, keyed ? keyedKernel : opaque);
}

// Palette entries already in the target's format, so that a kernel can turn an 8-bit index into a
// pixel with one read. Only the table for the current target is filled; the other holds no usable
// values.
struct Lookups {
    std::array<WORD, 256> view16;
    std::array<Pixel24, 256> view24;
};

int32_t DrawFrom8(const ImageRecord& target, const ImageRecord& source, const SpanTrapezoid* z,
                  int32_t count, int32_t flags) {
    const bool keyed = (flags & WarpKeyed) != 0;
    // The plain key wins when both flags are set.
    const bool paletteKeyed = !keyed && (flags & WarpPaletteKeyed) != 0;
    const ColourTable colours = source.colourTable;
    // Indices are passed on as they are, so this path needs no colour table and ignores the
    // palette key.
    if (target.pixelFormat == PixelFormat8) {
        return DrawAll<PixelFormat8, PixelFormat8>(target, source, z, count,
                                                   keyed ? &SpanKeyed8To8 : &SpanOpaque8To8);
    }
    Lookups lookups;
    if (target.pixelFormat == PixelFormat15 || target.pixelFormat == PixelFormat16) {
        std::array<DWORD, 256> entries;
        // Reads 256 entries whatever the picture uses, so the colour table must be that long.
        std::transform(colours, colours + 256, entries.begin(), AsPixel32);
        WORD* destinationRow = lookups.view16.data();
        const DWORD* sourceRow = entries.data();
        if (target.pixelFormat == PixelFormat15) {
            // The palette is converted as a picture of 256 by 1 pixels, so its colours lose the
            // same low bits as those of a converted 32-bit picture.
            ConvertImage32To15(&destinationRow, &sourceRow, 256, 1);
        } else {
            ConvertImage32To16(&destinationRow, &sourceRow, 256, 1);
        }
    } else if (target.pixelFormat == PixelFormat24) {
        std::transform(colours, colours + 256, lookups.view24.begin(), [](const RGBQUAD& q) {
            return Pixel24{q.rgbBlue, q.rgbGreen, q.rgbRed};
        });
    }
    const WORD* t16 = lookups.view16.data();
    const Pixel24* t24 = lookups.view24.data();
    switch (target.pixelFormat) {
    case PixelFormat15:
        return DrawAll<PixelFormat15, PixelFormat8>(target, source, z, count, [&](auto& d, auto& s, auto& t) {
            keyed ? SpanKeyed8To15(d, s, t, t16)
                  : paletteKeyed ? SpanPaletteKeyed8To15(d, s, t, t16, colours) : SpanOpaque8To15(d, s, t, t16);
        });
    case PixelFormat16:
        return DrawAll<PixelFormat16, PixelFormat8>(target, source, z, count, [&](auto& d, auto& s, auto& t) {
            keyed ? SpanKeyed8To16(d, s, t, t16)
                  : paletteKeyed ? SpanPaletteKeyed8To16(d, s, t, t16, colours) : SpanOpaque8To16(d, s, t, t16);
        });
    case PixelFormat24:
        return DrawAll<PixelFormat24, PixelFormat8>(target, source, z, count, [&](auto& d, auto& s, auto& t) {
            keyed ? SpanKeyed8To24(d, s, t, t24)
                  : paletteKeyed ? SpanPaletteKeyed8To24(d, s, t, t24, colours) : SpanOpaque8To24(d, s, t, t24);
        });
    // The 32-bit target, since WarpObject has turned unknown formats away; the colour table serves
    // as the lookup itself.
    default:
        return DrawAll<PixelFormat32, PixelFormat8>(target, source, z, count, [&](auto& d, auto& s, auto& t) {
            keyed ? SpanKeyed8To32(d, s, t, colours)
                  : paletteKeyed ? SpanPaletteKeyed8To32(d, s, t, colours, colours)
                                 : SpanOpaque8To32(d, s, t, colours);
        });
    }
}

}  // namespace

// Needs one target format equal to the source's, except that an 8-bit source can be drawn to any
// known format. An unknown target counts as success with nothing drawn for an 8-bit source, but
// gives 0 for the others.
int32_t WarpObject(const ImageRecord& target, const ImageRecord& source, const SpanTrapezoid* trapezoids,
                   int32_t count, int32_t flags) {
    if (!IsKnownPixelFormat(source.pixelFormat)) {
        return 0;
    }
    if (source.pixelFormat == PixelFormat8) {
        if (!IsKnownPixelFormat(target.pixelFormat)) {
            return 1;
        }
        // Only a target of 8 bits can do without colours, as its kernels copy indices.
        if (target.pixelFormat != PixelFormat8 && source.colourTable == nullptr) {
            return 0;
        }
        return DrawFrom8(target, source, trapezoids, count, flags);
    }
    // Pixels of another width than the target's would be written past its rows.
    if (target.pixelFormat != source.pixelFormat) {
        return 0;
    }
    const bool keyed = (flags & WarpKeyed) != 0;
    switch (source.pixelFormat) {
    case PixelFormat15:
        return DrawSameFormat<PixelFormat15>(target, source, trapezoids, count, keyed, &SpanOpaque15To15, &SpanKeyed15To15);
    case PixelFormat16:
        return DrawSameFormat<PixelFormat16>(target, source, trapezoids, count, keyed, &SpanOpaque16To16, &SpanKeyed16To16);
    case PixelFormat24:
        return DrawSameFormat<PixelFormat24>(target, source, trapezoids, count, keyed, &SpanOpaque24To24, &SpanKeyed24To24);
    default:
        return DrawSameFormat<PixelFormat32>(target, source, trapezoids, count, keyed, &SpanOpaque32To32, &SpanKeyed32To32);
    }
}

// The object is a rectangle centred on the viewing axis at its distance and then turned into
// place. It shows one cell of its picture, given as fractions of the picture's size: cellX 100 and
// cellWidth 200 in a width of 400 give 0.25 to 0.75.
int32_t WarpDriver::WarpObjectIntoView(const WarpCamera& camera, const PlacedObject& object, int32_t flags) const {
    const double w = object.objectWidth, h = object.objectHeight, z = object.distance;
    const double pw = object.width, ph = std::abs(static_cast<double>(object.height));
    const double left = object.cellX / pw, right = (static_cast<double>(object.cellX) + object.cellWidth) / pw;
    const double top = object.cellY / ph, bottom = (static_cast<double>(object.cellY) + object.cellHeight) / ph;
    // Clockwise from the top left, the order the clipper takes as facing the viewer; an object
    // turned to show its back is therefore not drawn.
    ClipVertex corners[4] = {{-w / 2, -h / 2, z, left, top},
                             {w / 2, -h / 2, z, right, top},
                             {w / 2, h / 2, z, right, bottom},
                             {-w / 2, h / 2, z, left, bottom}};
    const double k = DegreesToRadians;
    // Makes the view borders the planes |x| = z and |y| = z that the clipper tests. For a width of
    // 640, a point at x = 320 and a depth of one focal length becomes x = 1, z = 1, just on the
    // border.
    const AffineMatrix scaling = AffineMatrix::Scaling(2.0 / static_cast<uint32_t>(camera.width),
                                                       2.0 / camera.height, 1.0 / camera.focalLength);
    // There is no translation, and the corners already include the distance, so the object's
    // angles swing it around the viewer instead of turning it on the spot.
    const AffineMatrix m = scaling.Compose(AffineMatrix::InverseRotation(camera.pan * k, camera.tilt * k, camera.roll * k))
                               .Compose(AffineMatrix::Rotation(object.pan * k, object.tilt * k, object.roll * k));
    for (ClipVertex& c : corners) {
        const Vector3 p = m.TransformPoint({c.x, c.y, c.z});
        c.x = p.x;
        c.y = p.y;
        c.z = p.z;
    }
    SpanTrapezoid trapezoids[MaxSpanTrapezoids];
    // Must start at 0, because the clipper leaves it alone when it rejects the polygon early.
    int32_t count = 0;
    ClipPolygonToFrustum(trapezoids, count, corners, 4);
    return WarpObject({camera.width, camera.height, camera.pixelFormat, camera.pixels, nullptr},
                      {static_cast<int32_t>(object.width), object.height, object.pixelFormat, object.pixels,
                       object.colourTable},
                      trapezoids, count, flags);
}

// The points must form a convex polygon, clockwise on the screen. Those beyond MaxClipVertices are
// ignored, and with fewer than three nothing is drawn, though the formats are still checked.
int32_t WarpDriver::WarpScreenObject(const WarpCamera& camera, const ScreenObject& object, int32_t flags) const {
    const int32_t n = object.correspondences == nullptr ? 0 : std::clamp(object.correspondenceCount, 0, MaxClipVertices);
    const double w = static_cast<uint32_t>(camera.width), h = camera.height;
    const double pw = object.width, ph = std::abs(static_cast<double>(object.height));
    ClipVertex vertices[MaxClipVertices] = {};
    for (int32_t i = 0; i < n; ++i) {
        const ScreenCorrespondence& c = object.correspondences[i];
        // Maps screen pixels to -1 to 1: x = 160 in a width of 640 gives -0.5, which the clipper
        // turns back into 0.25 of the width. With depth 1 everywhere, the near plane cuts nothing
        // and the perspective correction becomes plain linear interpolation.
        vertices[i] = {(2 * c.screenX - w) / w, (2 * c.screenY - std::abs(h)) / h, 1.0, c.pictureX / pw,
                       c.pictureY / ph};
    }
    SpanTrapezoid trapezoids[MaxSpanTrapezoids];
    int32_t count = 0;
    ClipPolygonToFrustum(trapezoids, count, vertices, n);
    return WarpObject({camera.width, camera.height, camera.pixelFormat, camera.pixels, nullptr},
                      {static_cast<int32_t>(object.width), object.height, object.pixelFormat, object.pixels,
                       object.colourTable},
                      trapezoids, count, flags);
}

}  // namespace warp
