// The file version that the plug-in and its resource module must share, word for word.
#pragma once

#define PANORAMA_FILEVERSION 5,0,0,1
#define PANORAMA_FILEVERSION_TEXT "5.0.0.1"
