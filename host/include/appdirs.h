// The host's application folders by number, as Interface::GetAppDirectory and the bitmap
// manager's GetDir give them (one table for both).
#pragma once

enum : int { APP_HELP_DIR = 4, APP_PLUGCFG_DIR = 9 };
