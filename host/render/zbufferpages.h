// The z-buffer renderer's pages, in the render library's own resources.
#pragma once

#define IDD_ZBUFFER_PARAMS 1
#define IDD_ZBUFFER_PROGRESS 2
#define IDC_SCENE_LIGHTS 1001
