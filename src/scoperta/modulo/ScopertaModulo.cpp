// The discovery module: everything that needs the Avahi client and D-Bus libraries, opened by
// Scoperta once the window is drawn.
#include "ScopertaAvahi.h"

extern "C" Q_DECL_EXPORT MotoreScoperta *zelto4_nuova_scoperta() { return new ScopertaAvahi; }
