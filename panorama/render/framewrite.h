// Writing a rendered frame's panorama: straight from the assembled image, or through the host's
// output gamma table when the host's gamma correction is on with an output gamma other than 1.0.
#pragma once

class ViewImage;

// What the write takes from the panorama render and its job.
struct FrameOutput {
    const char* fileName = nullptr;
    int format = 0;  // PanoramaJpeg or a BMP
    int quality = 75;
    double fieldOfView = 0;
    bool saveOutput = false;
};

// False when nothing was written: the job saves no output, the host bitmap of the gamma path
// could not be made, filled or converted, or the file write failed.
bool WriteFramePanorama(const ViewImage& image, const FrameOutput& output);
