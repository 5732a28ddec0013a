// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// The discovery module: everything that needs the Avahi client and D-Bus libraries, opened by
// Scoperta once the window is drawn.
#include "ScopertaAvahi.h"

extern "C" Q_DECL_EXPORT MotoreScoperta *zelto4_nuova_scoperta() { return new ScopertaAvahi; }
