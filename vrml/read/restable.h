// The module's string table: id and text, one declaration each. The loaders read it.
#pragma once

const char* FindResString(int id);
