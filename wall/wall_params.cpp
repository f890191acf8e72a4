/*
 * Defines the parameter table, rows in WallParamIndex order, and the shared creation values.
 */
#include "wall_params.h"

ParamBlockDescID wallParamDesc[WallParamCount] = {
    {TYPE_FLOAT, nullptr, 1, 0},
    {TYPE_FLOAT, nullptr, 1, 1},
    {TYPE_INT, nullptr, 0, 2},
    {TYPE_INT, nullptr, 0, 3},
};

WallCreationDefaults wallCreationDefaults;

Point3 wallKeyboardPoint(0, 0, 0);
