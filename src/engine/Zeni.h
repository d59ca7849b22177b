// Everything the engine offers the game, in one include.
#pragma once

#include "engine/Color.h"
#include "engine/Coordinate.h"
#include "engine/Databases.h"
#include "engine/Engine.h"
#include "engine/Error.h"
#include "engine/Events.h"
#include "engine/Gamestate.h"
#include "engine/Input.h"
#include "engine/Quadrilateral.h"
#include "engine/Sound.h"
#include "engine/Timer.h"
#include "engine/Vertex_Buffer.h"
#include "engine/Video.h"
#include "engine/Widget.h"
