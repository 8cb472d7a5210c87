// Sweep motor of a mechanically swept transducer.
#include "core/h_ppi_motor.h"

#include "LSVC/l_ids.h"
#include "LSVC/l_mutex.h"
#include "core/dd_ppi_motor.h"
#include "core/h_database.h"

namespace {

constexpr S32 START_POSITION = 1200;
constexpr S32 FULL_SWEEP_AREA_START = -1800;
constexpr U32 FAST_STEP_FACTOR = 16;
constexpr U32 FAST_STEP_DELAY = 1000;
constexpr U32 SLOW_STEP_DELAY = 1700;
// More motor steps than one turn in a call would only spin the motor round; the bound also keeps
// a wild setting from holding the resource for ever.
constexpr U32 MAX_MOTOR_STEPS = static_cast<U32>(H_PPI_MOTOR_STEPS_PER_TURN);

struct PPI_MOTOR_STATE {
    S32 s32CurrentPPIPosition = 0;
    BOOLEAN bRotatingClockwise = FALSE;
    BOOLEAN bIsSweeping = FALSE;
    BOOLEAN bInitialized = FALSE;
    BOOLEAN bSweepAreaOn = FALSE;
    S32 s32SweepAreaStart = 0;
    S32 s32SweepAreaRange = 0;
    S32 s32SweepStep = 0;
    U32 u32RotationCount = 0;
    U32 u32StepFactor = 0;   // "YSPS"
    U32 u32SweepSetting = 0; // "SSPA", read with the step factor
};
PPI_MOTOR_STATE s_motor;

// Holds RES_PPI_MOTOR for a scope; a nested take by the same task counts as held.
class MOTOR_LOCK {
public:
    MOTOR_LOCK() { (void)L_MUTEX_LockWait(RES_PPI_MOTOR); }
    ~MOTOR_LOCK() { (void)L_MUTEX_Unlock(RES_PPI_MOTOR); }
    MOTOR_LOCK(const MOTOR_LOCK &) = delete;
    MOTOR_LOCK &operator=(const MOTOR_LOCK &) = delete;
};

U32 u32Setting(const char (&acId)[5]) {
    U32 u32Value = 0;
    if (!H_DATABASE_bFetchU32(FCID(acId), &u32Value, nullptr, nullptr)) return 0;
    return u32Value;
}

// Caller holds the resource.
void vInitializeLocked() {
    s_motor.u32SweepSetting = u32Setting("SSPA");
    s_motor.u32StepFactor = u32Setting("YSPS");
    s_motor.bInitialized = TRUE;
    s_motor.bRotatingClockwise = TRUE;
    s_motor.s32CurrentPPIPosition = START_POSITION;
}

S32 s32Wrap(S64 s64Position) {
    const S64 s64Turn = H_PPI_MOTOR_STEPS_PER_TURN;
    return static_cast<S32>(((s64Position % s64Turn) + s64Turn) % s64Turn);
}

}  // namespace

void H_PPI_MOTOR_vInitialize(void) {
    MOTOR_LOCK lock;
    vInitializeLocked();
}

S32 H_PPI_MOTOR_s32Step(S32 s32Steps, BOOLEAN *pbClockwise) {
    MOTOR_LOCK lock;
    if (!s_motor.bIsSweeping) return s_motor.s32CurrentPPIPosition;
    if (!s_motor.bInitialized) vInitializeLocked();

    U32 u32MotorSteps = u32Setting("YSPS");
    s_motor.u32StepFactor = u32MotorSteps;
    if (u32MotorSteps > MAX_MOTOR_STEPS) u32MotorSteps = MAX_MOTOR_STEPS;
    const U32 u32Delay = u32MotorSteps == 1 ? 0 : (u32MotorSteps == FAST_STEP_FACTOR ? FAST_STEP_DELAY : SLOW_STEP_DELAY);
    for (U32 i = 0; i < u32MotorSteps; ++i) DD_PPI_MOTOR_vStep(s_motor.bRotatingClockwise ? FALSE : TRUE, u32Delay);

    const S64 s64Moved = s_motor.bRotatingClockwise ? static_cast<S64>(s_motor.s32CurrentPPIPosition) + s32Steps
                                                    : static_cast<S64>(s_motor.s32CurrentPPIPosition) - s32Steps;
    s_motor.s32CurrentPPIPosition = s32Wrap(s64Moved);
    if (pbClockwise != nullptr) *pbClockwise = s_motor.bRotatingClockwise;
    return s_motor.s32CurrentPPIPosition;
}

void H_PPI_MOTOR_vSetSweepArea(S32 s32StartSweep, S32 s32SweepRange) {
    MOTOR_LOCK lock;
    s_motor.s32CurrentPPIPosition = s32StartSweep;
    s_motor.s32SweepAreaStart = s32StartSweep;
    s_motor.s32SweepAreaRange = s32SweepRange;
    s_motor.bRotatingClockwise = FALSE;
    s_motor.bSweepAreaOn = TRUE;
}

void H_PPI_MOTOR_vSweepAreaStart(void) {
    MOTOR_LOCK lock;
    s_motor.bRotatingClockwise = s_motor.bRotatingClockwise ? FALSE : TRUE;
}

void H_PPI_MOTOR_vReturnFullSweep(void) {
    MOTOR_LOCK lock;
    s_motor.s32SweepAreaStart = FULL_SWEEP_AREA_START;
    s_motor.s32SweepAreaRange = 0;
    s_motor.bSweepAreaOn = FALSE;
    s_motor.s32SweepStep = 0;
    s_motor.u32RotationCount = 0;
    vInitializeLocked();
}

void H_PPI_MOTOR_vMoveToSidePosition(void) {
    MOTOR_LOCK lock;
    DD_PPI_MOTOR_vGoToHome();
    vInitializeLocked();
}

void H_PPI_MOTOR_vTurningDirection(BOOLEAN bClockwise) {
    MOTOR_LOCK lock;
    s_motor.bRotatingClockwise = bClockwise ? TRUE : FALSE;
}

BOOLEAN H_PPI_MOTOR_bIsTurningClockwise(void) {
    MOTOR_LOCK lock;
    return s_motor.bRotatingClockwise;
}

void H_PPI_MOTOR_vStartSweeping(BOOLEAN bSweeping) {
    MOTOR_LOCK lock;
    s_motor.bIsSweeping = bSweeping ? TRUE : FALSE;
}

void H_PPI_MOTOR_vSetPositionAndLimit(S32 s32RightEdge, S32 s32Range) { (void)s32RightEdge, (void)s32Range; }
