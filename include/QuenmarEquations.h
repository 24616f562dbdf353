// QuenmarEquations: numeric equation solvers. Include this one header for the whole library.
#pragma once

#include "support/DebugOutput.h"
#include "support/ThreadCount.h"

#include "equation/CalcEquation.h"
#include "equation/CalcEquationErFenFa.h"
#include "equation/CalcEquationXuanQueFa.h"

#include "equation_group/CCalcEquGroupYueDangXiaoQuFa.h"
#include "equation_group/CCalcEquGroupYueDangXiaoQuFa2.h"
