// The conversions of light and camera nodes of both versions (lightscameras.cpp) and of the
// time sensors that drive interpolators (animationkeys.cpp), for the conversion table.
#pragma once

class INode;
class QvNode;
class SceneBuilder;

void ConvertLight(SceneBuilder& b, QvNode* node);
void ConvertCamera(SceneBuilder& b, QvNode* node);
void ConvertTimeSensor(SceneBuilder& b, QvNode* node);
// A VRML 2.0 Transform's host node, once made, takes the routes that reached it before.
void TakeTransformRoutes(SceneBuilder& b, QvNode* node, INode* hostNode);
