// Geometry of the words-per-day chart and the year's heat map, drawn as SVG by
// us: a few dozen rectangles need no chart library, and drawing them ourselves
// keeps every bar focusable and lets the time axis run right to left.
import type { DayFigures } from '../../../model/history/historyFigures';

export const CHART_W = 280;
export const CHART_H = 120;
/** Room under the baseline for the words removed. */
const BELOW = 24;
const BASE = CHART_H - BELOW;

export interface Bar {
  day: string;
  x: number;
  width: number;
  /** The bar of words added, up from the baseline. */
  y: number;
  height: number;
  /** The bar of words removed, down from the baseline. */
  removedHeight: number;
}

export interface ChartShape {
  bars: Bar[];
  /** The goal line's height, or null when no goal is drawn. */
  goalY: number | null;
  baseY: number;
}

/** Bars oldest first; in a right-to-left language the oldest stands at the right. */
export function chartShape(figures: readonly DayFigures[], goal: number | null, rtl: boolean): ChartShape {
  const top = Math.max(1, goal ?? 0, ...figures.map((f) => f.added));
  const lowest = Math.max(1, ...figures.map((f) => f.removed));
  const width = CHART_W / Math.max(1, figures.length);
  const scale = (BASE - 4) / top;
  const bars = figures.map((f, i) => {
    const slot = rtl ? figures.length - 1 - i : i;
    const height = f.added * scale;
    return {
      day: f.day,
      x: slot * width + width * 0.1,
      width: width * 0.8,
      y: BASE - height,
      height,
      removedHeight: (f.removed / lowest) * (BELOW - 4),
    };
  });
  return { bars, goalY: goal && goal > 0 ? BASE - goal * scale : null, baseY: BASE };
}

export const CELL = 5;
export const GAP = 1;

/** A heat-map cell's place: weeks run along, Monday to Sunday down; mirrored right to left. */
export function cellPlace(week: number, weekday: number, weeks: number, rtl: boolean): { x: number; y: number } {
  const column = rtl ? weeks - 1 - week : week;
  return { x: column * (CELL + GAP), y: weekday * (CELL + GAP) };
}
