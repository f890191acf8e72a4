// The media objects' step of a frame: each active object moves, grows and steps its cells, then
// the visible ones are drawn over the view, bound objects first, then free ones far to near.
#include <cmath>
#include <vector>

#include "DibLayout.h"
#include "glideraengine.h"
#include "mediaobject.h"

namespace {

const double pi = 2 * std::acos(0.0);

// Rounds down for negative values too: 2.7 gives 2, and -0.5 becomes -1.4999 and so -1, while a
// whole -1 stays -1.
double CellIndex(double value) {
    return std::trunc(value >= 0 ? value : value - 0.9999);
}

struct CellRectangle {
    int32_t x, y, width, height;
};

// The warps count picture rows from the top of the picture as it is seen, whichever way its rows
// are stored; row 0 of the grid is the top band.
CellRectangle CellOf(const BITMAPINFOHEADER& picture, const MediaObject& object) {
    // Both counts must be at least 1, as they divide the picture's size. Left-over pixels belong
    // to no cell: a picture 100 wide with 3 columns has cells 33 wide, and column 2 starts at 66.
    const int32_t columns = int32_t(object.Columns()), rows = int32_t(object.Rows());
    const int32_t width = picture.biWidth / columns;
    const int32_t height = int32_t(AbsHeight(picture)) / rows;
    return {width * int32_t(CellIndex(object.Column())), height * int32_t(CellIndex(object.Row())), width, height};
}

// A free object as the warps place it, in the pan/tilt/distance mode.
warp::PlacedObject PlacementOf(const BITMAPINFOHEADER& picture, MediaObject& object, const CellRectangle& cell) {
    // Changes the object itself, which is why it is not taken as const. The mode is set before the
    // position is read below.
    object.SetPlacementMode(1);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&picture);
    const double* position = object.Position();
    return {uint32_t(picture.biWidth),
            picture.biHeight,
            warp::PixelFormatOf(picture),
            const_cast<uint8_t*>(bytes + sizeof(BITMAPINFOHEADER) + ColourTableBytes(picture)),
            reinterpret_cast<const RGBQUAD*>(bytes + sizeof(BITMAPINFOHEADER)),
            cell.x,
            cell.y,
            cell.width,
            cell.height,
            -position[0],
            position[1],
            0,
            object.Size()[0],
            object.Size()[2],
            object.DepthForSorting()};
}

}  // namespace

// The view as the object warps need it. Pan is negated here and in PlacementOf, so both must
// change together or free objects would drift against the panorama. The distance to the view plane
// comes from half the field of view, as in ViewWithinLimits.
warp::WarpCamera CGlideraEngine::ViewCamera(int32_t pixelFormat) {
    return {viewWidth_, viewHeight_, pixelFormat, viewBuffer_.data(), viewWidth_ / (2 * std::tan(view_[3] * pi / 360)),
            -view_[0],  view_[1],    view_[2]};
}

// Finds the object under a point, nearest first, so the one seen in front answers. The point is
// given twice: x and y on the screen for free objects, pan and tilt for those bound to a hot spot.
// The result is the object's index, or -1.
int CGlideraEngine::MediaObjectAt(double x, double y, double pan, double tilt) {
    std::vector<double> depths(mediaObjects_.size(), -1.0);
    for (size_t i = 0; i < mediaObjects_.size(); ++i) depths[i] = mediaObjects_[i]->DepthForSorting();
    const warp::WarpCamera camera = ViewCamera(viewBitCount_);
    for (;;) {
        int chosen = -1;
        for (size_t i = 0; i < mediaObjects_.size(); ++i)
            if (mediaObjects_[i]->Active() && mediaObjects_[i]->Visible() && depths[i] >= 0 &&
                (chosen < 0 || depths[i] < depths[chosen]))
                chosen = int(i);
        if (chosen < 0) return -1;
        // A used depth is set to -1, which takes the object out of later rounds and makes the loop
        // end after at most one round per object.
        depths[chosen] = -1.0;
        MediaObject& object = *mediaObjects_[chosen];
        if (object.HotSpotSlot() >= 0) {
            const HotSpotRecord* record = GetHotSpotRecord(int16_t(object.HotSpotSlot()));
            // A four-point hot spot is tested by its true outline, another only by its bounding
            // box. On a miss the search goes on with the next object behind.
            if (record &&
                (record->pointCount == 4 ? PolygonWinding(*record, pan, tilt) : BoxContains(*record, pan, tilt)))
                return chosen;
            continue;
        }
        const BITMAPINFOHEADER* picture = object.Picture();
        if (!picture || picture->biWidth <= 0 || picture->biHeight == 0) continue;
        const CellRectangle cell = CellOf(*picture, object);
        double u = 0, v = 0;
        // The point is carried back through the object's placement into its picture. It is
        // compared with the size of one cell, so it counts from the cell's own corner and not from
        // the picture's.
        if (warpEngine_.Driver().MapPointBetweenViews(camera, PlacementOf(*picture, object, cell), x, y, u, v) &&
            u >= 0 && u <= cell.width && v >= 0 && v <= cell.height)
            return chosen;
    }
}

// Works in two passes: the first moves all active objects, the second draws them by depth. An
// object's depth is read after its move, so the order fits the positions drawn in this frame.
void CGlideraEngine::ComposeMediaObjects(int32_t pixelFormat) {
    if (mediaObjects_.empty()) return;
    const warp::WarpCamera camera = ViewCamera(pixelFormat);
    std::vector<double> depths(mediaObjects_.size(), -1.0);
    for (size_t i = 0; i < mediaObjects_.size(); ++i) {
        MediaObject& object = *mediaObjects_[i];
        // Inactive objects keep the depth -1 and are passed over. Active but invisible ones still
        // advance, so they are at the right place when shown again.
        if (!object.Active()) continue;
        object.AdvanceFrame(frameRate_);
        depths[i] = object.DepthForSorting();
    }
    // Takes the greatest remaining depth each time, so nearer objects are painted over farther
    // ones. Negative depths are not drawn.
    for (;;) {
        int chosen = -1;
        for (size_t i = 0; i < mediaObjects_.size(); ++i)
            if (mediaObjects_[i]->Active() && mediaObjects_[i]->Visible() && depths[i] >= 0 &&
                (chosen < 0 || depths[i] > depths[chosen]))
                chosen = int(i);
        if (chosen < 0) break;
        depths[chosen] = -1.0;
        DrawMediaObject(*mediaObjects_[chosen], camera);
    }
}

// Draws the current cell in one of two ways: stretched over the four corners of a hot spot, or
// placed freely by its own position and size. The picture is a packed DIB whose colour table and
// pixels follow the header.
void CGlideraEngine::DrawMediaObject(MediaObject& object, const warp::WarpCamera& camera) {
    const BITMAPINFOHEADER* picture = object.PictureForFrame();
    if (!picture || picture->biWidth <= 0 || picture->biHeight == 0) return;
    const CellRectangle cell = CellOf(*picture, object);
    const auto* bytes = reinterpret_cast<const uint8_t*>(picture);
    void* pixels = const_cast<uint8_t*>(bytes + sizeof(BITMAPINFOHEADER) + ColourTableBytes(*picture));
    const auto* colours = reinterpret_cast<const RGBQUAD*>(bytes + sizeof(BITMAPINFOHEADER));
    const int32_t format = warp::PixelFormatOf(*picture);
    if (object.HotSpotSlot() >= 0) {
        const HotSpotRecord* record = GetHotSpotRecord(int16_t(object.HotSpotSlot()));
        if (!record) return;
        // Starts from the hot spot's bounding box, which the real outline replaces when the record
        // has four points.
        HotSpotRecord::Point corners[4] = {{record->panMinimum, record->tiltMinimum},
                                           {record->panMaximum, record->tiltMinimum},
                                           {record->panMaximum, record->tiltMaximum},
                                           {record->panMinimum, record->tiltMaximum}};
        // The count and the stored points are checked separately, because the loop reads four
        // entries of the vector.
        if (record->pointCount == 4 && record->points.size() >= 4)
            for (int i = 0; i < 4; ++i) corners[i] = record->points[i];
        // The corners run from the lowest tilt up: the cell's bottom edge first, so it stands upright.
        const double pictureCorners[4][2] = {{double(cell.x), double(cell.y + cell.height)},
                                             {double(cell.x + cell.width), double(cell.y + cell.height)},
                                             {double(cell.x + cell.width), double(cell.y)},
                                             {double(cell.x), double(cell.y)}};
        warp::ScreenCorrespondence matches[4];
        for (int i = 0; i < 4; ++i) {
            double x = 0, y = 0;
            // A corner behind the viewer has no screen point: the object is not drawn.
            if (!warpEngine_.Driver().AnglesToScreenPoint(camera, warp::DegreePanorama(), -corners[i].first,
                                                          -corners[i].second, x, y))
                return;
            // Ties a pixel position in the picture to its place on the screen. Both lists must run
            // round in the same order, or the picture would be twisted.
            matches[i] = {pictureCorners[i][0], pictureCorners[i][1], x, y};
        }
        const warp::ScreenObject screenObject{
            uint32_t(picture->biWidth), picture->biHeight, format, pixels, colours, 4, matches};
        warpEngine_.Driver().WarpScreenObject(camera, screenObject, warp::WarpPaletteKeyed);
        return;
    }
    warpEngine_.Driver().WarpObjectIntoView(camera, PlacementOf(*picture, object, cell), warp::WarpPaletteKeyed);
}
