// The outline draws only the rows in and near its view: a book of thousands of
// items opens and scrolls as fast as a short one. Rows have one fixed height and
// stand at their place in a list as tall as all of them.
import { useCallback, useLayoutEffect, useState, type RefObject } from 'react';

/** The height of one outline row, in pixels (the style sheet gives rows this height). */
export const ROW_HEIGHT = 30;
/** Rows drawn beyond each edge of the view, so a quick scroll or an arrow key finds them ready. */
export const OVERSCAN = 12;
/** Before the sidebar has been measured, its view is taken to be as tall as the window. */
const firstHeight = () => (typeof window === 'undefined' ? 1200 : window.innerHeight);

export interface RowRange {
  start: number;
  end: number;
}

/** The rows to draw for a scroller at `scrollTop` showing `viewHeight` pixels, the list starting `listTop` pixels into it. */
export function rowWindow(scrollTop: number, viewHeight: number, listTop: number, count: number): RowRange {
  const top = scrollTop - listTop;
  const start = Math.max(0, Math.floor(top / ROW_HEIGHT) - OVERSCAN);
  const end = Math.max(0, Math.min(count, Math.ceil((top + viewHeight) / ROW_HEIGHT) + OVERSCAN));
  return { start: Math.min(start, end), end };
}

/** The range of rows to draw, following the scroller's position and size. */
export function useRowWindow(scroller: RefObject<HTMLElement | null>, list: RefObject<HTMLElement | null>, count: number): RowRange {
  const [view, setView] = useState(() => ({ scrollTop: 0, height: firstHeight(), listTop: 0 }));
  const measure = useCallback(() => {
    const box = scroller.current;
    if (!box) return;
    const next = { scrollTop: box.scrollTop, height: box.clientHeight, listTop: list.current?.offsetTop ?? 0 };
    setView((was) => (was.scrollTop === next.scrollTop && was.height === next.height && was.listTop === next.listTop ? was : next));
  }, [scroller, list]);
  // The list may move inside the scroller (search hides the plan row): measured after every draw.
  useLayoutEffect(measure);
  useLayoutEffect(() => {
    const box = scroller.current;
    if (!box) return;
    let frame = 0;
    const onScroll = () => {
      if (!frame) frame = requestAnimationFrame(() => ((frame = 0), measure()));
    };
    box.addEventListener('scroll', onScroll, { passive: true });
    const resize = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(measure);
    resize?.observe(box);
    return () => {
      box.removeEventListener('scroll', onScroll);
      resize?.disconnect();
      cancelAnimationFrame(frame);
    };
  }, [scroller, measure]);
  return rowWindow(view.scrollTop, view.height, view.listTop, count);
}
