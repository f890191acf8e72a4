// The window classes that the platform provides. Each control kind registers its class here;
// later kinds (combo and list boxes, the common controls) join the same way.
#pragma once

namespace headless {

void registerButtonClass();
void registerEditClass();
void registerStaticClass();
void registerDialogClass();

// The common control classes, registered by InitCommonControls(Ex).
void registerCommonControlClasses();

}  // namespace headless
