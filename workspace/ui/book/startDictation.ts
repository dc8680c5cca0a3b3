// One recognition run of the platform's speech recogniser: final phrases go to
// `onPhrase`; the recogniser's own ends after silence are followed, 200 ms
// later, by a restart until the run is stopped or the platform refuses.
export type EndReason = 'denied' | 'error' | undefined;

interface Recogniser {
  continuous: boolean;
  interimResults: boolean;
  lang: string;
  start(): void;
  stop(): void;
  onresult: ((event: { resultIndex: number; results: ArrayLike<{ isFinal: boolean; 0: { transcript: string } }> }) => void) | null;
  onerror: ((event: { error: string }) => void) | null;
  onend: (() => void) | null;
}

type RecogniserClass = new () => Recogniser;

const RESTART_DELAY = 200;

export function recogniserClass(): RecogniserClass | undefined {
  const w = globalThis as unknown as { SpeechRecognition?: RecogniserClass; webkitSpeechRecognition?: RecogniserClass };
  return w.SpeechRecognition ?? w.webkitSpeechRecognition;
}

export function startDictation(locale: string, onPhrase: (phrase: string) => void, onEnd: (reason: EndReason) => void): () => void {
  const Recognition = recogniserClass();
  if (!Recognition) {
    onEnd('error');
    return () => undefined;
  }
  const recogniser = new Recognition();
  recogniser.continuous = true;
  recogniser.interimResults = false;
  recogniser.lang = locale;
  let active = true;
  const end = (reason: EndReason) => {
    if (!active) return;
    active = false;
    onEnd(reason);
  };
  recogniser.onresult = (event) => {
    for (let i = event.resultIndex; i < event.results.length; i++) {
      const result = event.results[i];
      if (result.isFinal) onPhrase(result[0].transcript);
    }
  };
  recogniser.onerror = (event) => {
    if (event.error === 'not-allowed' || event.error === 'service-not-allowed') end('denied');
    else if (event.error !== 'no-speech' && event.error !== 'aborted') end('error');
  };
  recogniser.onend = () => {
    if (!active) return;
    setTimeout(() => {
      if (!active) return;
      try {
        recogniser.start();
      } catch {
        end(undefined);
      }
    }, RESTART_DELAY);
  };
  try {
    recogniser.start();
  } catch {
    end('error');
    return () => undefined;
  }
  return () => {
    if (!active) return;
    active = false;
    try {
      recogniser.stop();
    } catch {
      // a recogniser that will not stop has stopped listening to us anyway
    }
    onEnd(undefined);
  };
}
