// What each chapter has to do, shown as the guide under its heading (German).
import type { GuideTexts } from '../../textTypes';

export const guides: GuideTexts = {
  call:
    'Ein Bedürfnis erschüttert den Alltag des Reisenden. Hier sollen die Leser begreifen, was er zu verlieren fürchtet oder wonach er sich sehnt. Sprich das Bedürfnis nicht aus, zeig es: ein Mangel, eine Nachricht, eine Wunde.',
  guide:
    'Jemand oder etwas weist dem Reisenden den Weg: ein Mensch, ein Buch, eine Erinnerung. Der Wegweiser liefert keine Antwort; er hilft dem Reisenden, die eigene Frage zu hören.',
  threshold:
    'Der Reisende trifft eine Entscheidung, hinter die er nicht mehr zurückkann, und verlässt die vertraute Welt. Beende das Kapitel mit dem Geräusch einer Tür, die hinter ihm ins Schloss fällt.',
  trial:
    'Der Weg wird schwer; jedes Hindernis schärft das Bedürfnis des Reisenden. Rette ihn nicht mit einem bequemen Ausweg – lass ihn einen Preis zahlen.',
  awakening:
    'Der Reisende erkennt etwas Neues über sich selbst oder sein Bedürfnis. Zeig diese Einsicht durch eine Handlung oder ein Bild, nicht durch eine Erklärung.',
  reward:
    'Der Reisende findet, was er gesucht hat – nur selten ist es das, was er erwartet hat. Schreib neben den Gewinn auch den Verlust.',
  return:
    'Der Reisende kehrt verwandelt nach Hause zurück. Hol ein Detail aus dem ersten Kapitel zurück und zeig, wie es jetzt aussieht.',
  ordinaryWorld:
    'Stell die Hauptfigur in ihrem gewohnten Leben vor: Was will sie, was fehlt ihr? Eine einzige Szene, die den Lesern die Figur ans Herz legt, genügt.',
  incitingIncident:
    'Hier geschieht das Ereignis, das die Hauptfigur aus dem Gleichgewicht bringt. Nach diesem Kapitel darf nichts mehr so bleiben, wie es war.',
  risingObstacles:
    'Die Hauptfigur geht auf ihr Ziel zu, und die Hindernisse wachsen. Jede Szene sollte die Lage ein wenig schlimmer hinterlassen als die vorige.',
  midpoint:
    'Die Geschichte schlägt eine neue Richtung ein: Ein Geheimnis kommt ans Licht, oder die Hauptfigur hört auf zu reagieren und beginnt zu handeln. Jetzt sollen die Leser genau wissen, was auf dem Spiel steht.',
  crisis:
    'Der Moment, in dem alles verloren scheint. Die Hauptfigur steht vor ihrer schwersten Entscheidung und trifft sie hier.',
  climax:
    'Der Konflikt erreicht seinen Höhepunkt. Die Hauptfigur stellt sich der Gegenkraft direkt und setzt alles ein, was sie unterwegs gelernt hat.',
  conclusion:
    'Beantworte die offenen Fragen und zeig den Lesern, was sich verändert hat. Füge nichts Neues hinzu; kehr an den Anfang zurück und sag, was jetzt anders ist.',
  opening:
    'Weck mit dem ersten Satz Neugier. Die Leser sollen sofort ahnen, wer wo ist und wonach er sucht – oder welche Frage der Text stellen wird.',
  rising:
    'Steigere die Spannung Schritt für Schritt. Jede Szene sollte eine neue Information oder ein neues Hindernis bringen.',
  turningPoint:
    'Der Moment, der den Weg der Figur verändert. Die Leser sollen spüren, dass es von hier aus kein Zurück gibt.',
  conflict:
    'Gegensätzliche Wünsche prallen offen aufeinander. Zeig, was die Figur zu verlieren bereit ist.',
  closing:
    'Wähl das letzte Bild mit Sorgfalt; es ist das, was die Leser mitnehmen. Erklär nicht alles und hab keine Angst, eine Frage offenzulassen.',
  title:
    'Schreib den Titel in diese Zeile und den Text darunter. Der erste Satz soll die Leser hineinziehen; bau den Text auf einem einzigen Augenblick oder Gedanken auf.',
  poem:
    'Schreib den Titel des Gedichts in diese Zeile. Lies jeden Vers laut und streich jedes Wort, das du nicht brauchst.',
  thought:
    'Eröffne den Hauptgedanken mit einer konkreten Beobachtung und entwickle ihn Schritt für Schritt. Jeder Absatz sollte einen Schritt weiter gehen als der vorige.',
  counterargument:
    'Schreib ehrlich den stärksten Einwand auf, der sich gegen deinen Gedanken erheben lässt. Dann antworte darauf oder zeig, wie er deine Sicht verändert.',
  preface:
    'Erzähl den Lesern, warum dieses Buch entstanden ist und an wen es sich richtet. Fass dich kurz; das Eigentliche steht im Buch.',
  essay:
    'Jeder Essay sollte für sich allein stehen und doch auf die gemeinsame Frage des Buchs antworten. Den Titel wählst du zuletzt.',
  firstMemories:
    'Schreib deine lebendigste Kindheitserinnerung mit allen Sinnen auf: ein Geruch, ein Geräusch, ein Zimmer. Schau mit den Augen dieses Kindes; die Deutung von heute hat Zeit bis später.',
  roads:
    'Erzähl von den Wegen, die du in deiner Jugend eingeschlagen hast, und von denen, die du nicht gegangen bist. Zeig die Menschen und Entscheidungen, die dich geprägt haben, Szene für Szene.',
  decision:
    'Schreib den Augenblick, der deinem Leben eine neue Richtung gab, ganz langsam auf. Was wusstest du an jenem Tag, und was wusstest du nicht?',
  lookingBack:
    'Schau von heute aus zurück: Was hat sich verändert, was ist geblieben? Belehre nicht; lass die Leser ihre eigenen Schlüsse ziehen.',
  introduction:
    'Stell die Frage der Leser oder den Gegenstand der Arbeit vor und sag, warum er wichtig ist. Am Ende des Kapitels sollen die Leser wissen, was ihnen dieser Text geben wird.',
  problem:
    'Beschreib das Problem der Leser mit ihren eigenen Worten. Zeig, woher es kommt, aber verrate die Lösung noch nicht.',
  method:
    'Erklär dein Vorgehen Schritt für Schritt und begründe, warum jeder Schritt nötig ist. In einer wissenschaftlichen Arbeit gibst du so viele Einzelheiten an, dass andere es wiederholen können.',
  practice:
    'Wende die Methode auf ein echtes Beispiel an. Füge eine Übung oder eine Checkliste hinzu, die die Leser sofort ausprobieren können.',
  howToUse:
    'Stell kurz den Aufbau des Buchs, die Abfolge der Einheiten und die verwendeten Symbole vor. Schüler wie Lehrkräfte sollen auf einer Seite verstehen, wie sie mit dem Buch arbeiten.',
  outcomes:
    'Zähl auf, was die Lernenden am Ende der Einheit können, und nimm dafür Verben, die ein Tun beschreiben. Jedes Lernziel muss überprüfbar sein.',
  topic:
    'Vermittle den Stoff vom Bekannten zum Unbekannten, vom Einfachen zum Schwierigen. Arbeite mit kurzen Absätzen, klaren Definitionen und Zwischenüberschriften.',
  examples:
    'Gib zu jedem Begriff ein durchgerechnetes Beispiel und eine Übung, die die Lernenden allein bearbeiten. Verknüpfe jede Übung mit einem Lernziel.',
  assessment:
    'Ordne die Aufgaben, die die Lernziele prüfen, von leicht nach schwer. Wisse bei jeder Aufgabe, welches Lernziel sie prüft.',
  glossary:
    'Führ die Fachbegriffe des Buchs in alphabetischer Reihenfolge auf, jeden mit einer Definition in einem Satz.',
  answerKey:
    'Gib die Lösungen der Aufgaben Einheit für Einheit an. Bei offenen Fragen notierst du die Kernpunkte der erwarteten Antwort.',
  abstract:
    'Nenne Ziel, Methode, wichtigstes Ergebnis und Schlussfolgerung der Arbeit in 150 bis 250 Wörtern. Schreib die Zusammenfassung zuletzt.',
  framework:
    'Erörtere die Begriffe und die bisherige Forschung, auf die sich die Arbeit stützt. Zeig die Lücke im Forschungsstand und wo sich diese Arbeit darin einordnet.',
  findings:
    'Stell die Ergebnisse ohne Deutung vor, in der Reihenfolge der Forschungsfragen. Verweise im Text auf jede Tabelle und jede Abbildung.',
  discussion:
    'Deute, was die Ergebnisse bedeuten, und vergleiche sie mit früheren Arbeiten. Benenne die Grenzen der Untersuchung offen.',
  references:
    'Führ jede im Text zitierte Quelle vollständig und im gewählten Zitierstil auf. Nimm nichts auf, was du nicht zitiert hast.',
  chapter:
    'Gib diesem Kapitel eine einzige Frage. Stell sie an den Anfang und schließ mit einer kurzen Bilanz.',
  appendices:
    'Hier gehören Dokumente, Rohdaten und Fragebögen hin, die den Haupttext beschweren würden. Verweise im Text auf jeden Anhang.',
  page:
    'Pro Doppelseite ein Augenblick und ein Satz. Halte die Worte kurz; wiederhole nicht, was das Bild erzählen wird.',
  scene:
    'Wer ist hier, wo, und was will er? Eine Szene sollte mit einer Veränderung enden. Der Dialog soll die Lücke zeigen zwischen dem, was eine Figur sagt, und dem, was sie will.',
};
