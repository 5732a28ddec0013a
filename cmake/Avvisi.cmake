# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
# Warnings for our own code. Qt's headers come from imported targets, so they are system
# includes and stay quiet. Under CI the build stops at the first warning (scripts/build).
option(ZELTO4_WERROR "Treat every warning as an error" OFF)
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow)
if(ZELTO4_WERROR)
  add_compile_options(-Werror)
endif()
