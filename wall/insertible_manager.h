// The wall's insertion manager, which keeps the openings for the doors and windows linked to the
// wall. Provisional: only its ownership by the wall exists until the manager's references to the
// inserted objects are built.
#pragma once

class InsertibleManager {};
