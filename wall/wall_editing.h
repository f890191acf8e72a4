// The class-wide editing state: the wall between its BeginEditParams and EndEditParams, the
// interface it was given, and the hidden construction-grid node it shows at profile level.
#pragma once

class IObjParam;
class INode;
class WallObject;

struct WallEditing {
    WallObject* wall = nullptr;
    IObjParam* ip = nullptr;
    INode* gridNode = nullptr;
};

extern WallEditing wallEditing;
