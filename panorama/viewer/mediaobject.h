// A media object of an engine: a movie or a picture (an avatar is a picture cut into a grid of
// cells), placed on a hot spot or freely at a direction and distance, moving, growing and stepping
// through its cells at rates per second.
//
// The setters take the engine's lock (within 10 s, else the lock alarm and 1); an engine that
// holds no panorama has no lock, and then none is taken. Pictures from files are checked against
// their blocks: a file size below the headers, pixels that the block does not hold, run counts
// beyond the block, colour tables of fewer than 256 entries (widened before any remapping) are
// refused or repaired. "dkrl" pictures expand into rows padded to 4 bytes as every viewer DIB.
// A cell range whose last cell lies before its first is swapped; cells wrap in constant time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "movieplayer.h"

class CGlideraEngine;

// x, y, z of a direction and distance (degrees); a negative distance looks the other way.
void AnglesToPosition(double pan, double tilt, double distance, double& x, double& y, double& z);
// Remaps an 8-bit picture (header, 256 colours, rows) onto the panorama's 256 colours; the lowest
// index wins ties, and a colour's fourth byte keeps the OR of those mapped onto it.
void MatchPaletteToPanorama(BITMAPINFOHEADER* picture, const RGBQUAD* panoramaColours);
// The plain 8-bit picture of a "dkrl" block of `size` bytes; null when it cannot be had.
HGLOBAL ExpandRunLengthDib(const uint8_t* source, size_t size);
// Wraps an angle into (-180, 180].
double WrapAngle(double degrees);

class MediaObject : public MoviePlayer {
public:
    ~MediaObject() override;

    void Attach(CGlideraEngine* engine) { engine_ = engine; }
    void Detach() { engine_ = nullptr; }
    CGlideraEngine* Engine() const { return engine_; }

    // 0 opened (or closed, without a path), 1 refused.
    int OpenMedia(const char* path, double width, double depth, double height, bool visible);
    int OpenForHotSpot(const char* path, int16_t hotSpotIndex, bool visible);
    int CloseMedia();

    // 0 done, 1 refused (the engine's lock could not be had).
    int SetVisible(bool visible);
    bool Visible() const { return visible_; }
    bool Active() const { return active_; }

    int SetObjectAngles(double pan, double tilt, double distance);
    int GetObjectAngles(double& pan, double& tilt, double& distance);
    int SetFrameCell(uint32_t column, uint32_t row);
    int GetFrameGrid(uint32_t& lastColumn, uint32_t& lastRow);
    int SetMoveRates(double x, double y, double z, int32_t frames, int waitMode);
    int SetAngularMoveRates(double pan, double tilt, double distance, int32_t frames, int waitMode);
    int SetSizeRates(double width, double depth, double height, int32_t frames, int waitMode);
    int SetCellAnimation(int32_t firstColumn, int32_t lastColumn, double columnRate, int32_t columnSteps,
                         int32_t firstRow, int32_t lastRow, double rowRate, int32_t rowSteps, int waitMode);
    double DepthForSorting() const;
    void SetPlacementMode(int16_t mode);

    // One frame's step of the moves, sizes and cells at the engine's frame rate (with the lock held).
    void AdvanceFrame(int16_t frameRate);
    // The picture of this frame: the avatar, or the movie's frame from its sound or the clock,
    // handling the movie's end (with the lock held). Null when nothing is to be drawn.
    const BITMAPINFOHEADER* PictureForFrame();
    // Starts the movie's playback (with the lock held); false without a movie. With window
    // playback its video also plays over the engine's window. A trace line of the start waits in
    // the engine's pending notice, for the caller to send once it has released the lock.
    bool StartMovie(int32_t repeatCount, bool windowPlayback = false);

    const BITMAPINFOHEADER* Picture() const { return picture_; }
    uint32_t Columns() const { return columns_; }
    uint32_t Rows() const { return rows_; }
    double Column() const { return cell_[0]; }
    double Row() const { return cell_[1]; }
    const double* Position() const { return position_; }
    const double* Size() const { return size_; }
    int16_t PlacementMode() const { return placementMode_; }
    int32_t HotSpotSlot() const { return hotSpotSlot_; }
    void SetMovable(bool movable) { movable_ = movable; }
    bool Movable() const { return movable_; }
    const double* CellRates() const { return cellRates_; }

protected:
    void OnPlaybackEnded(int flag) override;

private:
    // The lock for a setter's work: false (and 1 to the caller) when it could not be had.
    bool Lock();
    void Unlock();
    bool Settable() const { return active_ && movable_; }
    // Step 1 of every open: inactive, and whatever was open released.
    void Release();
    int Open(const char* path, double width, double depth, double height, bool visible);
    int OpenPicture(std::FILE* file, const std::string& path);
    std::string FoundPath(const char* path);
    int RunFor(double frames, int waitMode);
    MoviePlayer::EndNotice NoticeForEngine() const;
    // Adds a trace line to what the engine sends once its lock is released (with the lock held).
    void QueueNotice(const std::string& notice);

    CGlideraEngine* engine_ = nullptr;
    bool locked_ = false;
    bool active_ = false;
    HGLOBAL pictureBlock_ = nullptr;
    const BITMAPINFOHEADER* picture_ = nullptr;
    uint32_t columns_ = 1, rows_ = 1;
    bool visible_ = false;
    int16_t placementMode_ = 0;
    bool movable_ = false;
    double size_[3] = {}, sizeRates_[3] = {}, sizeCountdown_ = 0;
    double position_[3] = {}, positionRates_[3] = {}, moveCountdown_ = 0;
    double cell_[2] = {}, cellRates_[2] = {};
    int32_t firstColumn_ = 0, lastColumn_ = 0, firstRow_ = 0, lastRow_ = 0;
    int32_t columnSteps_ = 0, rowSteps_ = 0;
    int32_t hotSpotSlot_ = -1, hotSpotId_ = -1;
};
