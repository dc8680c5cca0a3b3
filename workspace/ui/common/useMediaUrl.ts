// Shows a stored media blob through a temporary object address, released when
// the view moves to another record or goes away.
import { useEffect, useState } from 'react';
import { mediaUrl } from '../../model/media';
import type { MediaRef } from '../../model/types';
import { mediaStore } from '../../model/workspace';

export function useMediaUrl(ref: MediaRef | undefined): string | undefined {
  const id = ref?.id;
  const [shown, setShown] = useState<{ id: string; url: string }>();
  useEffect(() => {
    if (!id) return;
    let live = true;
    let release: (() => void) | undefined;
    mediaStore.get(id).then(
      (blob) => {
        if (!live || !blob) return;
        const made = mediaUrl(blob);
        release = made.release;
        setShown({ id, url: made.url });
      },
      () => undefined,
    );
    return () => {
      live = false;
      release?.();
    };
  }, [id]);
  return shown && shown.id === id ? shown.url : undefined;
}
